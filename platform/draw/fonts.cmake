# Included at the end of the top-level CMakeLists: the text and graphics fonts generated from
# the host's font packages into the drawing room. The converters are build tools: only the font
# tools and their test link them, never the program.

find_package(ZLIB REQUIRED)

# The fonts are made from the host's font packages at build time; the repository holds the
# converters, not copies of the fonts. The first font whose Unicode table names a character's
# glyph wins; later ones fill gaps (see platform/draw/font_tools/font_tool_main.cpp).
set(DURNAX_CONSOLE_FONTS "/usr/share/consolefonts/default8x16.psf.gz"
    CACHE STRING "Console fonts (PSF) the 8x16 text font is made from")
set(DURNAX_GRAPHICS_FONTS
    "/usr/share/consolefonts/cp865-8x8.psf.gz@865;/usr/share/consolefonts/Uni2-VGA8.psf.gz;${DURNAX_CONSOLE_FONTS}"
    CACHE STRING "Console fonts (PSF) the graphics screen's 8x8 font is made from")
set(DURNAX_STROKED_FONT "/usr/share/hershey-fonts/rowmant.jhf"
    CACHE FILEPATH "Hershey font file of the graphics screen's stroked font")
# A font without a Unicode table may name its code page after an "@".
set(DURNAX_FONT_FILES ${DURNAX_CONSOLE_FONTS} ${DURNAX_GRAPHICS_FONTS} ${DURNAX_STROKED_FONT})
list(TRANSFORM DURNAX_FONT_FILES REPLACE "@[0-9]+$" "")
set(DURNAX_FONT_8X8_FILES ${DURNAX_GRAPHICS_FONTS})
list(TRANSFORM DURNAX_FONT_8X8_FILES REPLACE "@[0-9]+$" "")
foreach(font ${DURNAX_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font file ${font} is missing: install the packages of packages.txt "
                        "(console-data, console-setup-linux, hershey-fonts-data) or set "
                        "DURNAX_CONSOLE_FONTS, DURNAX_GRAPHICS_FONTS and DURNAX_STROKED_FONT")
  endif()
endforeach()

set(DURNAX_FONT_TOOLS_DIR ${CMAKE_SOURCE_DIR}/platform/draw/font_tools)
add_library(durnax_font_tools STATIC
  ${DURNAX_FONT_TOOLS_DIR}/psf_font.cpp
  ${DURNAX_FONT_TOOLS_DIR}/hershey_font.cpp
  ${DURNAX_FONT_TOOLS_DIR}/generated_source.cpp)
target_include_directories(durnax_font_tools PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(durnax_font_tools PUBLIC durnax_platform_bytes ZLIB::ZLIB)
target_link_libraries(durnax_tests PRIVATE durnax_font_tools)

add_executable(durnax_font_tool ${DURNAX_FONT_TOOLS_DIR}/font_tool_main.cpp)
target_link_libraries(durnax_font_tool PRIVATE durnax_font_tools)

add_executable(durnax_stroked_font_tool ${DURNAX_FONT_TOOLS_DIR}/stroked_font_tool_main.cpp)
target_link_libraries(durnax_stroked_font_tool PRIVATE durnax_font_tools)

# Runs a font tool (its arguments after the inputs it reads) that writes generated/NAME.cpp,
# and adds the result to the drawing room's library.
set(DURNAX_GENERATED ${CMAKE_BINARY_DIR}/generated)
function(durnax_generated_font name comment tool inputs)
  set(output ${DURNAX_GENERATED}/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DURNAX_GENERATED}
    COMMAND ${tool} ${ARGN}
    DEPENDS ${tool} ${inputs}
    COMMENT ${comment}
    VERBATIM)
  target_sources(durnax_platform_draw PRIVATE ${output})
endfunction()

durnax_generated_font(vga_font_8x16 "Generating the 8x16 text font" durnax_font_tool
  "${DURNAX_CONSOLE_FONTS}" 16 ${DURNAX_GENERATED}/vga_font_8x16.cpp ${DURNAX_CONSOLE_FONTS})
durnax_generated_font(bitmap_font_8x8 "Generating the 8x8 graphics font" durnax_font_tool
  "${DURNAX_FONT_8X8_FILES}" 8 ${DURNAX_GENERATED}/bitmap_font_8x8.cpp ${DURNAX_GRAPHICS_FONTS})
durnax_generated_font(triplex_font "Generating the stroked triplex font" durnax_stroked_font_tool
  "${DURNAX_STROKED_FONT}" ${DURNAX_GENERATED}/triplex_font.cpp ${DURNAX_STROKED_FONT})
