# Renders the 256 code page 437 glyphs of the IBM VGA 8x16 font into a C++
# table at build time, so the binary needs no font at run time and the
# repository holds no font data.
set(WEXEL_FONT_FILE /usr/share/fonts/pc/Px_IBM_VGA8.ttf CACHE FILEPATH "The VGA 8x16 TrueType font (fonts-pc)")

add_executable(glyph_table_generator src/screen/glyph_table_generator.cpp)
target_link_libraries(glyph_table_generator PRIVATE Freetype::Freetype)
target_include_directories(glyph_table_generator PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(WEXEL_GLYPH_SOURCE ${CMAKE_BINARY_DIR}/generated/glyph_table.cpp)
add_custom_command(
  OUTPUT ${WEXEL_GLYPH_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND glyph_table_generator ${WEXEL_FONT_FILE} ${WEXEL_GLYPH_SOURCE}
  DEPENDS glyph_table_generator ${WEXEL_FONT_FILE}
  COMMENT "Rendering the code page 437 glyph table")

# A target of its own, so the Windows build can have the table generated.
add_custom_target(wexel_glyph_table DEPENDS ${WEXEL_GLYPH_SOURCE})
