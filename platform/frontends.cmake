# Included at the end of the top-level CMakeLists: the text and graphics fonts generated from
# the host's font packages, zlib for PNG screenshots, and the SDL frontend for the tests and
# benchmarks when it is built.

find_package(ZLIB REQUIRED)
target_link_libraries(durnax_core PUBLIC ZLIB::ZLIB)

# The fonts are made from the host's font packages at build time; the repository holds the
# converters, not copies of the fonts. The first font whose Unicode table names a character's
# glyph wins; later ones fill gaps (see platform/font/font_tool_main.cpp).
set(DURNAX_CONSOLE_FONTS "/usr/share/consolefonts/default8x16.psf.gz"
    CACHE STRING "Console fonts (PSF) the 8x16 text font is made from")
set(DURNAX_CONSOLE_FONTS_8X8
    "/usr/share/consolefonts/Uni2-VGA8.psf.gz;/usr/share/consolefonts/cp850-8x8.psf.gz;${DURNAX_CONSOLE_FONTS}"
    CACHE STRING "Console fonts (PSF) the graphics screen's 8x8 font is made from")
set(DURNAX_STROKED_FONT "/usr/share/hershey-fonts/rowmant.jhf"
    CACHE FILEPATH "Hershey font file of the graphics screen's stroked font")
foreach(font ${DURNAX_CONSOLE_FONTS} ${DURNAX_CONSOLE_FONTS_8X8} ${DURNAX_STROKED_FONT})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font file ${font} is missing: install the packages of packages.txt "
                        "(console-data, console-setup-linux, hershey-fonts-data) or set "
                        "DURNAX_CONSOLE_FONTS, DURNAX_CONSOLE_FONTS_8X8 and DURNAX_STROKED_FONT")
  endif()
endforeach()

add_executable(durnax_font_tool
  ${CMAKE_SOURCE_DIR}/platform/font/font_tool_main.cpp
  ${CMAKE_SOURCE_DIR}/platform/font/psf_font.cpp
  ${CMAKE_SOURCE_DIR}/platform/font/generated_source.cpp
  ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
target_include_directories(durnax_font_tool PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(durnax_font_tool PRIVATE ZLIB::ZLIB)

add_executable(durnax_stroked_font_tool
  ${CMAKE_SOURCE_DIR}/platform/font/stroked_font_tool_main.cpp
  ${CMAKE_SOURCE_DIR}/platform/font/hershey_font.cpp
  ${CMAKE_SOURCE_DIR}/platform/font/generated_source.cpp)
target_include_directories(durnax_stroked_font_tool PRIVATE ${CMAKE_SOURCE_DIR})

set(DURNAX_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/vga_font_8x16.cpp)
set(DURNAX_FONT_8X8_SOURCE ${CMAKE_BINARY_DIR}/generated/bitmap_font_8x8.cpp)
set(DURNAX_STROKED_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/triplex_font.cpp)
add_custom_command(
  OUTPUT ${DURNAX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND durnax_font_tool 16 ${DURNAX_FONT_SOURCE} ${DURNAX_CONSOLE_FONTS}
  DEPENDS durnax_font_tool ${DURNAX_CONSOLE_FONTS}
  COMMENT "Generating the 8x16 text font"
  VERBATIM)
add_custom_command(
  OUTPUT ${DURNAX_FONT_8X8_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND durnax_font_tool 8 ${DURNAX_FONT_8X8_SOURCE} ${DURNAX_CONSOLE_FONTS_8X8}
  DEPENDS durnax_font_tool ${DURNAX_CONSOLE_FONTS_8X8}
  COMMENT "Generating the 8x8 graphics font"
  VERBATIM)
add_custom_command(
  OUTPUT ${DURNAX_STROKED_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND durnax_stroked_font_tool ${DURNAX_STROKED_FONT_SOURCE} ${DURNAX_STROKED_FONT}
  DEPENDS durnax_stroked_font_tool ${DURNAX_STROKED_FONT}
  COMMENT "Generating the stroked triplex font"
  VERBATIM)
target_sources(durnax_core PRIVATE ${DURNAX_FONT_SOURCE} ${DURNAX_FONT_8X8_SOURCE}
               ${DURNAX_STROKED_FONT_SOURCE})

if(TARGET durnax_sdl)
  target_link_libraries(durnax_tests PRIVATE durnax_sdl)
  if(TARGET durnax_bench)
    target_link_libraries(durnax_bench PRIVATE durnax_sdl)
  endif()
endif()
