# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Installs the build, stripped, into a scratch prefix and checks that
# everything a desktop needs is in its place: the program in games/, its sound
# module, the desktop entry that starts it there, the metainfo, the icon at
# every size of the theme and as SVG, the man page and the copyright and
# changelog. The installed program finds its sound module; without it, or
# with a broken one, it plays on silently and says so once. The install
# writes nothing into the build tree's packaging folder: an install as root
# would leave files there that the user cannot remove.
# cmake -DBUILD_DIR=... -DAPP_ID=... -DICON_SIZES=16;22;... -DPREFIX=... -DMODULE=lib/... -P checkinstall.cmake

file(REMOVE_RECURSE ${PREFIX})
set(before_install ${PREFIX}.started)
file(TOUCH ${before_install})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
execute_process(COMMAND find ${BUILD_DIR}/packaging -newer ${before_install} -not -type d
                OUTPUT_VARIABLE written OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE ${before_install})
if(written)
    message(FATAL_ERROR "cmake --install wrote into the build tree:\n${written}")
endif()

set(expected
    games/wuppdix
    ${MODULE}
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

# The program does not link the audio libraries: its sound module does, and
# the program finds that beside it, relative to itself.
execute_process(COMMAND readelf -d ${PREFIX}/games/wuppdix OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(dynamic MATCHES "libpulse")
    message(FATAL_ERROR "games/wuppdix links the audio libraries:\n${dynamic}")
endif()
execute_process(COMMAND readelf -d ${PREFIX}/${MODULE} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "libpulse\\.so" OR dynamic MATCHES "libQt6Multimedia")
    message(FATAL_ERROR "${MODULE} does not play through libpulse alone:\n${dynamic}")
endif()

# The installed program on an X server of its own, with its module, without
# it, and with a file that is no library in its place. There is no sound
# server: each time, the program says so in its one line on its error output
# (with its module too, and nothing else), and is still
# running when it has said it and a while after; it is then ended. The line
# is waited for, however long a busy machine takes to start the program.
foreach(variable DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS)
    unset(ENV{${variable}})
endforeach()
set(ENV{PULSE_SERVER} unix:/nonexistent)
set(ENV{XDG_RUNTIME_DIR} ${PREFIX}/run)
file(MAKE_DIRECTORY ${PREFIX}/run)
file(CHMOD ${PREFIX}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Exit status: 0 once the line was said and the program still ran 2 s later;
# 3 if it ended first; 4 if it said nothing within 120 s.
set(until_said [=[
    "$1" 2>"$2" &
    program=$!
    waited=0
    until grep -q "^wuppdix: no sound: " "$2"; do
        kill -0 $program 2>/dev/null || exit 3
        [ $waited -lt 1200 ] || { kill $program; exit 4; }
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep 2
    kill -0 $program 2>/dev/null || exit 3
    kill $program
    wait $program
    exit 0
]=])
function(run_until_it_says_no_sound case)
    set(log ${PREFIX}/run/stderr)
    execute_process(COMMAND xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp"
                            sh -c "${until_said}" until-said ${PREFIX}/games/wuppdix ${log}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
    file(READ ${log} err)
    if(status EQUAL 3)
        message(FATAL_ERROR "${case}: the program ended:\n${err}")
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "${case}: the program did not say that it has no sound (${status}):\n${err}")
    endif()
    string(REGEX MATCHALL "wuppdix: no sound: [^\n]*\n" said "${err}")
    list(LENGTH said lines)
    if(NOT lines EQUAL 1 OR NOT err STREQUAL said)
        message(FATAL_ERROR "${case}: said more than its one line that it has no sound:\n${err}")
    endif()
endfunction()
run_until_it_says_no_sound("with its sound module")
file(RENAME ${PREFIX}/${MODULE} ${PREFIX}/module-aside)
run_until_it_says_no_sound("without its sound module")
file(WRITE ${PREFIX}/${MODULE} "not a library\n")
run_until_it_says_no_sound("with a broken sound module")
file(RENAME ${PREFIX}/module-aside ${PREFIX}/${MODULE})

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
