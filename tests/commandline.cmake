# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# The real program's command line, where no display can be opened: --help
# and --version answer on the output with status 0, anything the program
# does not know is refused with one line and status 2, and Qt's own options
# reach Qt (here -platform, whose plugin then fails to start).
# cmake -DPROGRAM=... -DVERSION=... -DSCRATCH=... -P commandline.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(variable DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE QT_FATAL_WARNINGS QT_FATAL_CRITICALS)
    unset(ENV{${variable}})
endforeach()
set(ENV{XDG_RUNTIME_DIR} ${SCRATCH})

# Each case: its name, the arguments (with | between them), the status, a
# regular expression for the whole output and one for the whole error output.
string(CONCAT help_text "Usage: wuppdix \\[options\\]\nWuppdix, a reaction game: hit the picture with the mouse\\.\n\nOptions:\n"
              "  -h, --help +Shows this help\\.\n  -v, --version +Shows the program's version\\.\n\n"
              "Qt's own options, such as -platform xcb or -display :1, are passed on to Qt\\.\n")
set(cases
    "--help" "--help" "0" "${help_text}" ""
    "-h" "-h" "0" "${help_text}" ""
    "--version" "--version" "0" "wuppdix ${VERSION}\n" ""
    "-v after a Qt option" "-style|fusion|-v" "0" "wuppdix ${VERSION}\n" ""
    "unknown option" "--bogus" "2" "" "wuppdix: unknown option 'bogus'\\. See 'wuppdix --help'\\.\n"
    "unknown single-dash option" "-x" "2" "" "wuppdix: unknown option 'x'\\. See 'wuppdix --help'\\.\n"
    "an argument" "spielen" "2" "" "wuppdix: unexpected argument 'spielen'\\. See 'wuppdix --help'\\.\n"
    "a Qt option without its value" "-platform" "2" "" "wuppdix: missing value after '-platform'\\. See 'wuppdix --help'\\.\n"
    "a Qt option reaches Qt" "-platform|wuppdix-nowhere" "1" ""
    "wuppdix: cannot open a display: the Qt platform \"wuppdix-nowhere\" could not start\n")

set(failures "")
while(cases)
    list(POP_FRONT cases name arguments expected_status expected_out expected_err)
    string(REPLACE "|" ";" arguments "${arguments}")
    execute_process(COMMAND ${PROGRAM} ${arguments}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT status STREQUAL expected_status OR NOT out MATCHES "^${expected_out}$" OR NOT err MATCHES "^${expected_err}$")
        string(APPEND failures "\n${name}: status ${status}, output:\n${out}error output:\n${err}"
                               "expected status ${expected_status}, output matching:\n${expected_out}\n"
                               "error output matching:\n${expected_err}\n")
    endif()
endwhile()
file(REMOVE_RECURSE ${SCRATCH})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
