# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Installs the build, stripped, into a scratch prefix and checks that
# everything a desktop needs is in its place: the program in games/, the
# desktop entry that starts it there, the metainfo, the icon at every size of
# the theme and as SVG, the man page and the copyright and changelog.
# cmake -DBUILD_DIR=... -DAPP_ID=... -DICON_SIZES=16;22;... -DPREFIX=... -P checkinstall.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    games/wuppdix
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man6/wuppdix.6.gz
    share/doc/wuppdix/copyright
    share/doc/wuppdix/changelog.Debian.gz)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

set(missing)
foreach(f IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${f})
        list(APPEND missing ${f})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()
execute_process(COMMAND test -x ${PREFIX}/games/wuppdix RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "games/wuppdix is not executable")
endif()
execute_process(COMMAND file -b ${PREFIX}/games/wuppdix OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
if(NOT kind MATCHES ", stripped")
    message(FATAL_ERROR "cmake --install --strip left games/wuppdix unstripped: ${kind}")
endif()

# The installed desktop entry is valid and starts the program in this prefix.
set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
execute_process(COMMAND desktop-file-validate ${entry} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0 OR NOT log STREQUAL "")
    message(FATAL_ERROR "the installed desktop entry is not valid:\n${log}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PREFIX}/games/wuppdix")
    message(FATAL_ERROR "the desktop entry starts ${exec}, not ${PREFIX}/games/wuppdix")
endif()

# Only these: no test program, tool or library slips into the package.
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed files differ from the expected ones:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# Each PNG is square at its size: read the width and height from the header.
foreach(size IN LISTS ICON_SIZES)
    set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    file(READ ${png} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 w)
    string(SUBSTRING "${header}" 40 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT w EQUAL size OR NOT h EQUAL size)
        message(FATAL_ERROR "${png} is ${w}x${h}, not ${size}x${size}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
