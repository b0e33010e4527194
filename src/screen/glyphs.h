// The 8 x 16 glyphs of code page 437, generated at build time from the VGA
// font: one byte per pixel row, leftmost pixel in the high bit.
#pragma once

extern const unsigned char kGlyphs[256][16];
