# Installing Wuppdix and packaging it as a Debian package:
#   cmake --install build --prefix /usr/local
#   cpack --config build/CPackConfig.cmake -B build/package
include(GNUInstallDirs)

install(TARGETS wuppdix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wuppdix)
set(CPACK_PACKAGE_VENDOR "Wuppdix-Team")
set(CPACK_PACKAGE_CONTACT "Wuppdix-Team <team@wuppdix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reaction game: hit the picture with the mouse")
set(CPACK_PACKAGE_DESCRIPTION "Wuppdix is a small reaction game with a German user interface: a picture
shows up in the playfield and you hit it with the mouse. Five themes, two
modes, four levels and four difficulties.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the program links and names
# their packages in Depends: the Qt libraries, whose packages also carry the
# X11 platform plugin, the picture decoders and the sound backend that Qt
# loads at run time. The metric twin of Arial keeps the layout as designed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
include(CPack)
