# Included at the end of the top-level CMakeLists: zlib for PNG screenshots, and the SDL
# frontend for the tests and benchmarks when it is built.

find_package(ZLIB REQUIRED)
target_link_libraries(durnax_platform_frontend PUBLIC ZLIB::ZLIB)

if(TARGET durnax_sdl)
  target_link_libraries(durnax_tests PRIVATE durnax_sdl)
  if(TARGET durnax_bench)
    target_link_libraries(durnax_bench PRIVATE durnax_sdl)
  endif()
endif()

# The terminal's symbol pictures come from chafa. Its headers bring GLib's macros along, so
# the one source that includes them is compiled on its own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
target_link_libraries(durnax_platform_frontend PUBLIC PkgConfig::CHAFA)
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/frontend/terminal/terminal_picture.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
