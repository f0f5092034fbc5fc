# A Debian package of the installed files: `cpack -G DEB` in the build directory. The
# dependencies on shared libraries (SDL2, zlib, libcrypto, the C++ runtime) are read off the
# programs. Debian's checks (lintian) want stripped programs, compressed manual pages, a
# copyright file and a change log (doc/), and a maintainer address that can be written to.
set(CPACK_PACKAGE_NAME durnax)
set(CPACK_PACKAGE_VENDOR "durnax developers")
set(CPACK_PACKAGE_CONTACT "durnax developers <durnax@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service tool for a vehicle drive converter")
set(CPACK_PACKAGE_DESCRIPTION [[durnax looks after a vehicle drive converter over a serial line with
nine-bit framing: its self-description, versions, live values, parameters,
memory, error buffers, statistics and traces, on a text and a graphics screen
in a window, in a terminal or headless under a key script. The package also
holds convsim, a simulated converter, and quelt1, queltb and queltstop, which
switch off the FIFOs of the COM1 UART.]])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The install check named at the first install rule: every built file an install copies
# must be there, and every directory it writes must be writable (or creatable), before the
# first file is copied.
get_property(DURNAX_BUILT_FILES GLOBAL PROPERTY DURNAX_INSTALLED_BUILD_FILES)
set(DURNAX_BUILT_FILES ${DURNAX_BUILT_FILES})
foreach(program ${DURNAX_PROGRAMS})
  list(APPEND DURNAX_BUILT_FILES "$<TARGET_FILE:${program}>")
endforeach()
set(DURNAX_INSTALL_DIRS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/durnax
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(DURNAX_INSTALL_CHECK [=[
set(missing "")
foreach(file IN ITEMS @DURNAX_BUILT_FILES@)
  if(NOT EXISTS "${file}")
    string(APPEND missing "\n  ${file}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Nothing was installed: the build is not complete. Missing:${missing}\n"
                      "Build it first: cmake --build @CMAKE_BINARY_DIR@")
endif()
foreach(dir IN ITEMS @DURNAX_INSTALL_DIRS@)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(dir "$ENV{DESTDIR}${dir}")
  # The nearest directory that is there decides: it is written, or the missing ones are
  # made in it.
  while(NOT EXISTS "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  execute_process(COMMAND test -d "${dir}" -a -w "${dir}" RESULT_VARIABLE cannot)
  if(cannot)
    message(FATAL_ERROR "Nothing was installed: ${dir} cannot be written by this user. "
                        "Install as root (sudo cmake --install ...) or choose another prefix "
                        "(--prefix DIR).")
  endif()
endforeach()
]=])
string(REPLACE ";" "\" \"" DURNAX_BUILT_FILES "\"${DURNAX_BUILT_FILES}\"")
string(REPLACE ";" "\" \"" DURNAX_INSTALL_DIRS "\"${DURNAX_INSTALL_DIRS}\"")
string(CONFIGURE "${DURNAX_INSTALL_CHECK}" DURNAX_INSTALL_CHECK @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/install_check.cmake CONTENT "${DURNAX_INSTALL_CHECK}")
