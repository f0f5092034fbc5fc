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
