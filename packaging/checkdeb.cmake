# Builds the Debian package into a scratch folder and checks that it is one:
# its Depends name the Qt libraries the program runs on, found by
# dpkg-shlibdeps, and it carries the program with its desktop files.
# cmake -DBUILD_DIR=... -DAPP_ID=... -DOUT=... -P checkdeb.cmake

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made no package (${result}):\n${log}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Section Depends
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted "Package: wuppdix" "Section: games" "libqt6core6" "libqt6gui6" "libqt6widgets6"
               "libqt6multimedia6")
    string(FIND "${fields}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${wanted}:\n${fields}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted ./usr/bin/wuppdix ./usr/share/applications/${APP_ID}.desktop
               ./usr/share/metainfo/${APP_ID}.metainfo.xml
               ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
               ./usr/share/icons/hicolor/256x256/apps/${APP_ID}.png)
    string(FIND "${contents}" " ${wanted}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${wanted}:\n${contents}")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
