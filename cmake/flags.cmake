# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# The flags every target of ours is built with, as INTERFACE targets:
#   wuppdix_warnings   the compiler's warnings, which the code keeps at none;
#   wuppdix_hardening  what a Debian package gets from dpkg-buildflags
#                      (hardening=+all);
#   wuppdix_sanitize   AddressSanitizer and UndefinedBehaviorSanitizer, when
#                      WUPPDIX_SANITIZE is on;
#   wuppdix_flags      all of them, the one a target links.

option(WUPPDIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(wuppdix_warnings INTERFACE)
target_compile_options(wuppdix_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(WUPPDIX_SANITIZE)
    # GCC 12 with AddressSanitizer takes reads through QByteArray::constData()
    # for reads past Qt's shared empty array; the ordinary build keeps the
    # warning.
    target_compile_options(wuppdix_warnings INTERFACE -Wno-array-bounds)
endif()

# Position-independent executables, full RELRO with immediate binding, the
# strong stack protector, stack clash protection, format checks and
# fortified libc calls. The test "hardening" checks the program for them.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_library(wuppdix_hardening INTERFACE)
target_compile_options(wuppdix_hardening INTERFACE
    -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
# Fortified calls need optimisation, and AddressSanitizer checks those calls
# itself.
if(NOT WUPPDIX_SANITIZE)
    target_compile_options(wuppdix_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
target_link_options(wuppdix_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)

# Leak reports on; the sanitized tree's tests run with these options.
add_library(wuppdix_sanitize INTERFACE)
if(WUPPDIX_SANITIZE)
    target_compile_options(wuppdix_sanitize INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(wuppdix_sanitize INTERFACE -fsanitize=address,undefined)
    target_compile_definitions(wuppdix_sanitize INTERFACE WUPPDIX_SANITIZE)
    set(sanitizer_env
        "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    # Every test of this tree runs with these options: ctest sets them for
    # itself before it starts the first test.
    set(env_script ${PROJECT_BINARY_DIR}/sanitizer-env.cmake)
    file(WRITE ${env_script} "# Written by cmake/flags.cmake\n")
    foreach(assignment IN LISTS sanitizer_env)
        string(REGEX MATCH "^[A-Z_]+" var "${assignment}")
        string(REGEX REPLACE "^[A-Z_]+=" "" value "${assignment}")
        file(APPEND ${env_script} "set(ENV{${var}} \"${value}\")\n")
    endforeach()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endif()

add_library(wuppdix_flags INTERFACE)
target_link_libraries(wuppdix_flags INTERFACE wuppdix_warnings wuppdix_hardening wuppdix_sanitize)
