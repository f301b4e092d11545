// Fuzzes LoadFont with arbitrary file bytes, then measures and draws every character with the
// loaded font, clipped and unclipped, on a Surface and on the 640 x 480 screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/font.h"
#include "assets/vesa_text.h"
#include "base/run_error.h"
#include "graphics/vesa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SurfaceBlock block;
    FontRecord font;
    font.Name = "fuzz.fnt";
    try {
        LoadFontFromMemory(font, data, size, static_cast<uint8_t>(size));
    } catch (const RunError&) {
        return 0;
    }
    std::string text;
    for (int c = 0; c < 256; ++c)
        text += static_cast<char>(c);
    // Positions from the file's first bytes (always there: a loaded font has 1068 or more).
    const auto x = static_cast<int16_t>(data[0] | (data[2] << 8));
    const auto y = static_cast<int16_t>(data[4] | (data[5] << 8));
    const Surface target{block.data()};
    TextWidth(text, font);
    SetFontPalette(font, static_cast<int16_t>(data[6] | (data[7] << 8)), 1.0);
    for (const bool clip : {false, true}) {
        DrawText(x, y, text, font, target, clip, data[8]);
        DrawText(static_cast<int16_t>(x % 320), static_cast<int16_t>(y % 200), text, font, target,
                 clip, data[8]);
        VesaDrawText(x, y, text, font, clip);
        VesaDrawTextRows(static_cast<int16_t>(x % 640), static_cast<int16_t>(y % 480), text, font,
                         clip);
    }
    for (size_t i = PageBytes; i < SegmentBytes; ++i)
        if (block[i] != 0) __builtin_trap();
    FreeFont(font);
    return 0;
}
