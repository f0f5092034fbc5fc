# Included at the end of the top-level CMakeLists: the text screen's font generated from the
# host's console fonts, zlib for PNG screenshots, and the SDL frontend for the tests and
# benchmarks when it is built.

find_package(ZLIB REQUIRED)
target_link_libraries(durnax_platform PUBLIC ZLIB::ZLIB)

# The first font whose Unicode table names a character's glyph wins; later ones fill gaps.
set(DURNAX_CONSOLE_FONTS "/usr/share/consolefonts/default8x16.psf.gz"
    CACHE STRING "Console fonts (PSF) the 8x16 text font is made from")
foreach(font ${DURNAX_CONSOLE_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Console font ${font} is missing: install the packages of packages.txt "
                        "(console-data) or set DURNAX_CONSOLE_FONTS")
  endif()
endforeach()

add_executable(durnax_font_tool
  ${CMAKE_SOURCE_DIR}/platform/font/font_tool_main.cpp
  ${CMAKE_SOURCE_DIR}/platform/font/psf_font.cpp
  ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
target_include_directories(durnax_font_tool PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(durnax_font_tool PRIVATE ZLIB::ZLIB)

set(DURNAX_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/vga_font_8x16.cpp)
add_custom_command(
  OUTPUT ${DURNAX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND durnax_font_tool ${DURNAX_FONT_SOURCE} ${DURNAX_CONSOLE_FONTS}
  DEPENDS durnax_font_tool ${DURNAX_CONSOLE_FONTS}
  COMMENT "Generating the 8x16 text font"
  VERBATIM)
target_sources(durnax_platform PRIVATE ${DURNAX_FONT_SOURCE})

if(TARGET durnax_sdl)
  target_link_libraries(durnax_tests PRIVATE durnax_sdl)
  if(TARGET durnax_bench)
    target_link_libraries(durnax_bench PRIVATE durnax_sdl)
  endif()
endif()
