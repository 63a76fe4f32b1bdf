# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Installing Wuppdix and packaging it as a Debian package:
#   cmake --install build --prefix /usr/local
#   cpack --config build/CPackConfig.cmake -B build/package
include(GNUInstallDirs)

# A game goes to games/ under the prefix, as Debian keeps its games
# (/usr/games, /usr/local/games). `cmake --install --strip` strips it.
set(WUPPDIX_INSTALL_GAMESDIR games)
install(TARGETS wuppdix RUNTIME DESTINATION ${WUPPDIX_INSTALL_GAMESDIR})
# The sound module in the game's private folder, lib/games/wuppdix as Debian
# keeps a game's libraries (not on the linker's path: no ldconfig call in the
# package). The program finds it through its RUNPATH, relative to itself so
# that any prefix works.
set(WUPPDIX_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/games/wuppdix)
install(TARGETS wuppdix-sound LIBRARY DESTINATION ${WUPPDIX_INSTALL_MODULEDIR})
file(RELATIVE_PATH module_from_program /${WUPPDIX_INSTALL_GAMESDIR} /${WUPPDIX_INSTALL_MODULEDIR})
set_target_properties(wuppdix PROPERTIES INSTALL_RPATH "$ORIGIN/${module_from_program}")
# In the build tree it lies in a folder of the same name, which keeps the
# build RUNPATH longer than the installed one: CMake would pad it with empty
# entries (the current folder, to the dynamic linker) to make room.
set_target_properties(wuppdix-sound PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${WUPPDIX_INSTALL_MODULEDIR})
add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wuppdix)
set(CPACK_PACKAGE_VENDOR "The Wuppdix developers")
set(CPACK_PACKAGE_CONTACT "The Wuppdix developers <team@wuppdix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reaction game: hit the picture with the mouse")
set(CPACK_PACKAGE_DESCRIPTION "Wuppdix is a small reaction game with a German user interface: a picture
shows up in the playfield and you hit it with the mouse. Five themes, two
modes, four levels and four difficulties.")
# The install runs with the package's own prefix (and the staging folder as
# DESTDIR), so the desktop entry names /usr/games/wuppdix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian revision 1 of upstream 1.0: the package carries changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Lintian's overrides, each with its reason, go into the package only.
set(CPACK_INSTALLED_DIRECTORIES
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/lintian-overrides /usr/share/lintian/overrides)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the program links and names
# their packages in Depends: the Qt libraries, whose packages also carry the
# X11 platform plugin and the picture decoders that Qt loads at run time, and
# libpulse for the sound module. The metric twin of Arial keeps the layout as designed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program reads one of Qt's private interfaces (the place of a mouse
# event, ui/clicks.cpp), which holds only within one Qt release: Debian's Qt
# libraries provide qt6-base-abi for that release, as such programs ask.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-base-abi (= ${Qt6_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
# In this project's build folder, also where it is built as part of another.
set(CPACK_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)
