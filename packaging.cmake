# A Debian package of the installed files: `cpack -G DEB` in the build directory. The
# dependencies on shared libraries (SDL2, zlib, libcrypto, the C++ runtime) are read off the
# programs.
set(CPACK_PACKAGE_NAME durnax)
set(CPACK_PACKAGE_VENDOR "durnax developers")
set(CPACK_PACKAGE_CONTACT "durnax developers <durnax@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service tool for a vehicle drive converter")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
