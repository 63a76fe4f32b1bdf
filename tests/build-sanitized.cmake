# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# cmake -DSOURCE=<tree> -DBINARY=<dir> -P build-sanitized.cmake
# Configures and builds the sanitizer tree; quiet unless it fails.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
foreach(step configure build)
    if(step STREQUAL "configure")
        set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                    -DWUPPDIX_SANITIZE=ON)
    else()
        set(command ${CMAKE_COMMAND} --build ${BINARY} -j${cores})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message("${out}")
        message(FATAL_ERROR "sanitizer tree: ${step} failed")
    endif()
endforeach()
message("sanitizer tree built in ${BINARY}")
