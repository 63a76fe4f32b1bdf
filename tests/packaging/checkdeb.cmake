# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package into a folder of its own and checks that it is
# one: its Depends name the Qt libraries the program runs on, found by
# dpkg-shlibdeps (libpulse for the sound module, and no Qt Multimedia), and
# the Qt release whose private interface it reads; its version is the
# one of the Debian changelog; it carries the stripped program in games/, its
# sound module, its desktop files, the man page and the documents Debian asks
# for. The package stays in OUT for lintian.
# cmake -DBUILD_DIR=... -DAPP_ID=... -DCHANGELOG=... -DOUT=... -P checkdeb.cmake

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made no package (${result}):\n${log}")
endif()

execute_process(COMMAND dpkg-parsechangelog -l ${CHANGELOG} --show-field Version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb --field ${debs} Package Version Section Depends
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted "Package: wuppdix" "Version: ${version}\n" "Section: games" "libqt6core6" "libqt6gui6"
               "libqt6widgets6" "libpulse0" "qt6-base-abi (= ")
    string(FIND "${fields}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${wanted}:\n${fields}")
    endif()
endforeach()
if(fields MATCHES "multimedia")
    message(FATAL_ERROR "the package still depends on Qt Multimedia:\n${fields}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted ./usr/games/wuppdix ./usr/${MODULE} ./usr/share/applications/${APP_ID}.desktop
               ./usr/share/metainfo/${APP_ID}.metainfo.xml
               ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
               ./usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
               ./usr/share/man/man6/wuppdix.6.gz
               ./usr/share/doc/wuppdix/copyright
               ./usr/share/doc/wuppdix/changelog.Debian.gz
               ./usr/share/lintian/overrides/wuppdix)
    string(FIND "${contents}" " ${wanted}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${wanted}:\n${contents}")
    endif()
endforeach()

# The program is stripped, and the desktop entry starts it where it lies.
set(tree ${OUT}/tree)
execute_process(COMMAND dpkg-deb --extract ${debs} ${tree} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND file -b ${tree}/usr/games/wuppdix OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
if(NOT kind MATCHES "ELF" OR NOT kind MATCHES ", stripped")
    message(FATAL_ERROR "usr/games/wuppdix is not a stripped program: ${kind}")
endif()
execute_process(COMMAND file -b ${tree}/usr/${MODULE} OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
if(NOT kind MATCHES "ELF.*shared object" OR NOT kind MATCHES ", stripped")
    message(FATAL_ERROR "usr/${MODULE} is not a stripped library: ${kind}")
endif()
file(STRINGS ${tree}/usr/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=/usr/games/wuppdix")
    message(FATAL_ERROR "the desktop entry starts ${exec}, not /usr/games/wuppdix")
endif()
file(REMOVE_RECURSE ${tree})
