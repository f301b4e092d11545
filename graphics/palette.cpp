// The DAC and the palette operations.
#include "graphics/palette.h"

void SetColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    // Masking, not clamping: a component of 64 becomes 0 and 70 becomes 6.
    Dac[index] = Rgb6{static_cast<uint8_t>(r & 63), static_cast<uint8_t>(g & 63),
                      static_cast<uint8_t>(b & 63)};
}

void SetPaletteTone(uint8_t last, uint8_t saturation, uint8_t brightness, uint8_t base) {
    // The counter is unsigned rather than uint8_t, so a Last of 255 runs 256 entries and still
    // ends.
    for (unsigned i = 0; i <= last; ++i) {
        const Rgb6 c = PicturePalette[i];
        const unsigned avg = (c.R + c.G + c.B) / 3u;
        // For colour (60, 30, 0), brightness 64 and saturation 128: avg is 30, grey is 30 * 128 /
        // 256 = 15, and the tones are 15 + 30 = 45, 15 + 15 = 30 and 15 + 0 = 15.
        const unsigned grey = ((avg * brightness) / 64u * (256u - saturation)) / 256u;
        auto tone = [&](unsigned component) {
            const unsigned value = grey + ((component * saturation) / 256u * brightness) / 64u;
            // Brightness above 64 can push a value past 63, which SetColor's mask would otherwise
            // wrap to a dark colour.
            return static_cast<uint8_t>(value > 63 ? 63 : value);
        };
        // Base + i wraps past 255 back to entry 0.
        SetColor(static_cast<uint8_t>(base + i), tone(c.R), tone(c.G), tone(c.B));
    }
}

void SetPaletteTint(uint8_t last, uint8_t redFactor, uint8_t greenFactor, uint8_t blueFactor,
                    uint8_t base) {
    for (unsigned i = 0; i <= last; ++i) {
        const Rgb6 c = PicturePalette[i];
        // Example: a component of 40 with factor 128 gives 80, which the DAC keeps as 16.
        SetColor(static_cast<uint8_t>(base + i), static_cast<uint8_t>(c.R * redFactor / 64u),
                 static_cast<uint8_t>(c.G * greenFactor / 64u),
                 static_cast<uint8_t>(c.B * blueFactor / 64u));
    }
}

void LoadDefaultPalette() {
    // The sixteen text colours, a grey ramp, then black: a plain start-up palette. Every scene
    // sets the colours it uses before it shows anything.
    static constexpr uint8_t Text16[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (unsigned i = 0; i < 256; ++i) {
        if (i < 16) {
            SetColor(static_cast<uint8_t>(i), Text16[i][0], Text16[i][1], Text16[i][2]);
        } else if (i < 32) {
            // Entries 16..31 run from 0 to 63, e.g. entry 24 is 8 * 63 / 15 = 33.
            const auto grey = static_cast<uint8_t>((i - 16) * 63 / 15);
            SetColor(static_cast<uint8_t>(i), grey, grey, grey);
        } else {
            SetColor(static_cast<uint8_t>(i), 0, 0, 0);
        }
    }
}
