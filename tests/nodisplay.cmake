# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# The real program started where it finds no display: one line on its error
# output naming the cause, nothing else, and status 1 (not Qt's abort).
# cmake -DPROGRAM=... -DSCRATCH=... -P nodisplay.cmake
cmake_minimum_required(VERSION 3.25)

# An X display number with no server: neither its socket nor its lock exists.
set(number 4711)
while(EXISTS /tmp/.X11-unix/X${number} OR EXISTS /tmp/.X${number}-lock)
    math(EXPR number "${number} + 1")
endwhile()
# An empty runtime folder of our own, where no compositor listens.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

# Each case: its name, its environment (with | for ;), the expected line.
set(cases
    "unset" "" "wuppdix: cannot open a display: DISPLAY and WAYLAND_DISPLAY are not set"
    "no X server" "DISPLAY=:${number}"
    "wuppdix: cannot open a display: no connection to the X display :${number} (DISPLAY)"
    "no Wayland compositor" "QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY=wuppdix-nowhere"
    "wuppdix: cannot open a display: no connection to the Wayland display wuppdix-nowhere (WAYLAND_DISPLAY)")

set(failures "")
while(cases)
    list(POP_FRONT cases name environment expected)
    # The program runs straight from here, so that an abort shows as one. It
    # ends at once; the time allowed is only there for a program that hangs,
    # and no busy machine uses it up.
    foreach(variable DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE QT_FATAL_WARNINGS QT_FATAL_CRITICALS)
        unset(ENV{${variable}})
    endforeach()
    set(ENV{XDG_RUNTIME_DIR} ${SCRATCH})
    string(REPLACE "|" ";" environment "${environment}")
    foreach(setting IN LISTS environment)
        string(REGEX MATCH "^([^=]+)=(.*)$" _ "${setting}")
        set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
    endforeach()
    execute_process(COMMAND ${PROGRAM}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT status STREQUAL "1" OR NOT out STREQUAL "" OR NOT err STREQUAL "${expected}\n")
        string(APPEND failures "\n${name}: status ${status}, output \"${out}\", error output:\n${err}"
                               "expected status 1 and only:\n${expected}\n")
    endif()
endwhile()
file(REMOVE_RECURSE ${SCRATCH})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
