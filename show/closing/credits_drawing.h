// The closing part's text on the 640 x 480 screen: the credit lines a scroll position shows,
// and the title page.
#pragma once

#include <cstdint>

#include "assets/font.h"

// Draws the credit lines ScrollPos shows, each centred on column 530 with its top at row
// 45 n + 480 - ScrollPos, row by row straight over what is on the screen. The glyph rows and
// columns that lie off the screen are not written.
void DrawCreditLines(uint16_t scrollPos, const FontRecord& font);
// Draws the title page's three lines, each centred on column 320, 45 rows apart, the block
// centred on the screen.
void DrawTitleLines(const FontRecord& font);
