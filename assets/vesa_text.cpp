// Text on the 640 x 480 screen.
#include "assets/vesa_text.h"

#include <algorithm>
#include <array>

#include "graphics/display.h"
#include "graphics/vesa.h"

void VesaDrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, bool clip) {
    const int rows = font.LastRow + 1;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        const uint8_t* pixel = glyph.Pixels;
        for (int col = 0; col <= glyph.LastColumn; ++col, pixel += rows) {
            const int column = pen + col;
            if (clip && (column < 0 || column >= VesaWidth)) continue;
            for (int row = 0; row < rows; ++row) {
                if (clip && (y + row < 0 || y + row >= VesaHeight)) continue;
                VesaPutPixel(column, y + row, static_cast<uint8_t>(pixel[row] + font.ColorBase));
            }
        }
    });
}

void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip) {
    const int rows = font.LastRow + 1;
    std::array<uint8_t, 256> colours;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        // The glyph's columns drawn: those on the screen when clipped, otherwise all of them
        // along the row's linear addresses (unclipped text that leaves the screen loses those
        // pixels rather than writing past the display memory).
        int first = 0, last = glyph.LastColumn;
        if (clip) {
            first = std::max(first, -pen);
            last = std::min(last, VesaWidth - 1 - pen);
        }
        if (first > last) return;
        const int columns = glyph.LastColumn + 1;
        for (int row = 0; row < rows; ++row) {
            const int line = y + row;
            if (clip && (line < 0 || line >= VesaHeight)) continue;
            const uint8_t* pixels = glyph.RowPixels + row * columns;
            for (int col = first; col <= last; ++col)
                colours[static_cast<size_t>(col)] =
                    static_cast<uint8_t>(pixels[col] + font.ColorBase);
            VesaPutRow(line * VesaWidth + pen + first, colours.data() + first, last - first + 1);
        }
    });
}
