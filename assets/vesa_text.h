// Text on the 640 x 480 screen, drawn pixel by pixel through the bank window.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/font.h"

// Draws Text at (X, Y) glyph by glyph, column by column, every pixel with VesaPutPixel in
// colour (pixel + ColorBase) mod 256 (no transparent colour). A space moves the pen 10 pixels,
// a glyph LastColumn + 2. Clip true skips columns outside 0..639 and rows outside 0..479.
void VesaDrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, bool clip);
// As VesaDrawText, but each glyph row by row, left to right. Clip false writes each row along
// its linear addresses with inline bank checks, so a row moves the window at most once.
void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip);
