// The row-order text written pixel by pixel through the bank window.
#include "assets/reference/reference_assets.h"

#include "graphics/display.h"
#include "graphics/vesa.h"

namespace Reference {

void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip) {
    const int rows = font.LastRow + 1;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        for (int row = 0; row < rows; ++row) {
            const int line = y + row;
            if (clip && (line < 0 || line >= VesaHeight)) continue;
            int32_t address = line * VesaWidth + pen;
            for (int col = 0; col <= glyph.LastColumn; ++col, ++address) {
                const auto color =
                    static_cast<uint8_t>(glyph.Pixels[col * rows + row] + font.ColorBase);
                if (clip) {
                    if (pen + col >= 0 && pen + col < VesaWidth)
                        VesaPutPixel(pen + col, line, color);
                } else {
                    // Along the row's linear addresses: unclipped text that leaves the screen
                    // loses those pixels rather than writing past the display memory.
                    VesaPutPixel(address, 0, color);
                }
            }
        }
    });
}

} // namespace Reference
