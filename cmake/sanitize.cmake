# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# WUPPDIX_SANITIZE=ON builds the whole tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, leak reports on. The ordinary build adds two
# tests that build such a tree beside it (build-asan beside build) and run
# every test in it, so the README's test command runs the suite under the
# sanitizers too. -DWUPPDIX_SANITIZER_SUITE=OFF leaves them out.
option(WUPPDIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WUPPDIX_SANITIZER_SUITE "Run the test suite in a sanitizer build as part of the tests" ON)

set(WUPPDIX_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
set(wuppdix_sanitizer_env
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
    "LSAN_OPTIONS=suppressions=${WUPPDIX_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(WUPPDIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # GCC 12 with AddressSanitizer takes reads through QByteArray::constData()
    # for reads past Qt's shared empty array; the ordinary build keeps the
    # warning.
    add_compile_options(-Wno-array-bounds)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(WUPPDIX_SANITIZE)
    # Every test of this tree runs with these options: ctest sets them for
    # itself before it starts the first test.
    set(env_script ${CMAKE_BINARY_DIR}/sanitizer-env.cmake)
    file(WRITE ${env_script} "# Written by cmake/sanitize.cmake\n")
    foreach(assignment IN LISTS wuppdix_sanitizer_env)
        string(REGEX MATCH "^[A-Z_]+" var "${assignment}")
        string(REGEX REPLACE "^[A-Z_]+=" "" value "${assignment}")
        file(APPEND ${env_script} "set(ENV{${var}} \"${value}\")\n")
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
elseif(WUPPDIX_SANITIZER_SUITE)
    # Beside this tree: build/ gets build-asan/, build-rel/ build-rel-asan/.
    set(asan_dir ${CMAKE_BINARY_DIR}-asan)
    # The generator of the pictures runs during the build; its leaks at exit
    # are no test's business.
    add_test(NAME sanitizer_build
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                     ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBINARY=${asan_dir}
                     -DGENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_CURRENT_LIST_DIR}/build-sanitized.cmake)
    set_tests_properties(sanitizer_build PROPERTIES FIXTURES_SETUP sanitized TIMEOUT 3600)
    # All tests but the end-to-end play, which drives the real program in
    # real time on an X server with a sound server and a session bus of its
    # own; its leak report at exit would be libpulse's and D-Bus's, which no
    # suppression here may hide.
    add_test(NAME sanitizer_suite
             COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${asan_dir} --output-on-failure -j2 -E "^e2e_play$")
    set_tests_properties(sanitizer_suite PROPERTIES FIXTURES_REQUIRED sanitized TIMEOUT 3600)
endif()
