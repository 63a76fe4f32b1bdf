# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# The hardening a Debian package gets from dpkg-buildflags (hardening=+all):
# position-independent executables, full RELRO with immediate binding, the
# strong stack protector, stack clash protection, format checks and
# fortified libc calls. The test "hardening" checks the program for them.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
# Fortified calls need optimisation, and AddressSanitizer checks those calls
# itself.
if(NOT WUPPDIX_SANITIZE)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)

if(NOT WUPPDIX_SANITIZE)
    add_test(NAME hardening COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-hardening.sh $<TARGET_FILE:wuppdix>
                                    "$<JOIN:$<TARGET_PROPERTY:wuppdix,COMPILE_OPTIONS>, >")
endif()
