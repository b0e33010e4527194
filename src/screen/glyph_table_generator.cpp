// Build-time tool: renders the 256 code page 437 glyphs of an 8 x 16 pixel
// font with FreeType into a C++ source file (one byte per pixel row, the
// leftmost pixel in the high bit).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

namespace {
constexpr int kAscender = 12;  // baseline row of the 16-pixel cell
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s font.ttf output.cpp\n", argv[0]);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "cannot load font %s\n", argv[1]);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, 16);

    unsigned char glyphs[256][16] = {};
    int missing = 0;
    for (int code = 1; code < 256; ++code) {
        char32_t cp = kCp437ToUnicode[code];
        if (cp == 0x20 || cp == 0xA0)
            continue;
        if (FT_Get_Char_Index(face, cp) == 0 ||
            FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) !=
                0) {
            ++missing;
            continue;
        }
        const FT_Bitmap& bm = face->glyph->bitmap;
        int left = face->glyph->bitmap_left;
        int top = kAscender - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bm.rows; ++y) {
            int row = top + static_cast<int>(y);
            if (row < 0 || row >= 16)
                continue;
            const unsigned char* src = bm.buffer + y * bm.pitch;
            for (unsigned x = 0; x < bm.width; ++x) {
                int column = left + static_cast<int>(x);
                if (column < 0 || column >= 8)
                    continue;
                if (src[x / 8] & (0x80 >> (x % 8)))
                    glyphs[code][row] |= static_cast<unsigned char>(0x80 >> column);
            }
        }
    }
    if (missing > 0)
        std::fprintf(stderr, "warning: %d glyphs missing from the font\n", missing);

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated at build time from %s. Do not edit.\n", argv[1]);
    std::fprintf(out, "#include \"screen/glyphs.h\"\n\nconst unsigned char kGlyphs[256][16] = {\n");
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "    {");
        for (int y = 0; y < 16; ++y)
            std::fprintf(out, "0x%02X%s", glyphs[code][y], y < 15 ? "," : "");
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    std::fclose(out);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
