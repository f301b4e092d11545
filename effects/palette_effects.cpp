// Palette effects: colour wheel, glow palette, cross-fade, palette load at the retrace.
#include "effects/palette_effects.h"

#include <cmath>

#include "graphics/display.h"
#include "graphics/surface.h"

std::array<Rgb6, 64> FadeFrom{}, FadeTo{};

void SetPaletteAtRetrace(const PaletteTable& table) {
    WaitRetrace();
    for (unsigned i = 0; i < 256; ++i)
        SetColor(static_cast<uint8_t>(i), table[3 * i], table[3 * i + 1], table[3 * i + 2]);
}

namespace {
// trunc(value) kept as its low 8 bits.
uint8_t LowByteOfTrunc(double value) {
    return static_cast<uint8_t>(static_cast<int64_t>(std::fmod(std::trunc(value), 256.0)));
}
} // namespace

void HueColor(double hue, double amplitude, double brightness, Rgb6& rgb) {
    constexpr double Third = 2.0943951023946; // 2pi/3
    const double m = 63.999 * brightness / 2;
    rgb.R = LowByteOfTrunc((std::sin(hue - Third) * amplitude + 1) * m);
    rgb.G = LowByteOfTrunc((std::sin(hue) * amplitude + 1) * m);
    rgb.B = LowByteOfTrunc((std::sin(hue + Third) * amplitude + 1) * m);
}

PaletteTable GlowPalette() {
    std::array<Rgb6, 256> entries{};
    for (int i = 1; i <= 60; ++i)
        HueColor(4.6 - i * 1.5 / 60, i / 60.0, i / 60.0, entries[static_cast<size_t>(i)]);
    for (size_t i = 60; i <= 255; ++i) {
        Rgb6 c = entries[i - 1];
        if (c.R < 63) ++c.R;
        if (c.R < 63) ++c.R;
        if (i % 2 == 0 && c.G < 53) ++c.G;
        if (i % 2 == 0 && c.B < 63) ++c.B;
        entries[i] = c;
    }
    PaletteTable table{};
    for (size_t i = 0; i < 256; ++i) {
        table[3 * i] = entries[i].R;
        table[3 * i + 1] = entries[i].G;
        table[3 * i + 2] = entries[i].B;
    }
    return table;
}

void BuildGlowPalette() {
    SetPaletteAtRetrace(GlowPalette());
}

void CrossFadePalette(uint8_t level) {
    // Departure: a full-volume meter reads 64, whose weight 63 - 64 would be 255 as a byte and
    // flash wrong colours for a frame; every Level above 63 is taken as 63 (all FadeTo).
    if (level > 63) level = 63;
    const unsigned to = level, from = 63u - level;
    auto blend = [from, to](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(static_cast<uint16_t>(a * from + b * to) / 64u);
    };
    for (unsigned i = 0; i < 64; ++i) {
        const Rgb6 a = FadeFrom[i], b = FadeTo[i];
        SetColor(static_cast<uint8_t>(i + 1), blend(a.R, b.R), blend(a.G, b.G), blend(a.B, b.B));
    }
}
