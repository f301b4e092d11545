// Palette effects.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/palette_effects.h"
#include "graphics/palette.h"

TEST(PaletteEffects, HueColorExamples) {
    struct Case {
        double hue, amplitude, brightness;
        Rgb6 rgb;
    };
    // Pi is taken from acos(-1) for full double precision.
    const double pi = std::acos(-1.0);
    const Case cases[] = {
        {0, 0, 1, {31, 31, 31}},
        {pi / 2, 1, 1, {15, 63, 15}}, // sin(pi/2 -+ 2pi/3) = -1/2: (1/2) * 31.9995 = 15.99
        {0, 0, 0, {0, 0, 0}},
        {0, 1, 1, {4, 31, 59}},
    };
    for (const Case& c : cases) {
        // Zeroed first, so a field HueColor failed to write cannot match by chance.
        Rgb6 rgb{};
        HueColor(c.hue, c.amplitude, c.brightness, rgb);
        EXPECT_EQ(rgb, c.rgb) << c.hue << " " << c.amplitude << " " << c.brightness;
    }
    // Out of range the low 8 bits of the truncated value are kept.
    Rgb6 rgb{};
    HueColor(0, 3, 1, rgb);
    EXPECT_EQ(rgb.G, 31);
    EXPECT_EQ(rgb.R, 256 - 51); // (sin(-2pi/3) * 3 + 1) * 31.9995 = -51.1
}

// BuildGlowPalette fills Dac directly. The sampled entries are compared as given, and entries
// 176..255 all hold one colour.
TEST(PaletteEffects, GlowPaletteTellingEntries) {
    BuildGlowPalette();
    struct Entry {
        int index;
        Rgb6 rgb;
    };
    const Entry entries[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 0}},      {2, {1, 1, 1}},      {10, {6, 4, 5}},
        {20, {13, 7, 10}},   {30, {23, 10, 13}},  {40, {35, 15, 13}},  {50, {47, 22, 10}},
        {59, {58, 31, 4}},   {60, {60, 32, 5}},   {61, {62, 32, 5}},   {62, {63, 33, 6}},
        {100, {63, 52, 25}}, {102, {63, 53, 26}}, {150, {63, 53, 50}},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(Dac[static_cast<size_t>(e.index)], e.rgb) << e.index;
    for (int i = 176; i < 256; ++i)
        EXPECT_EQ(Dac[static_cast<size_t>(i)], (Rgb6{63, 53, 63})) << i;
    // The table handed to the DAC is the one GlowPalette builds.
    const PaletteTable table = GlowPalette();
    for (size_t i = 0; i < 256; ++i)
        EXPECT_EQ(Dac[i], (Rgb6{table[3 * i], table[3 * i + 1], table[3 * i + 2]})) << i;
}

TEST(PaletteEffects, SetPaletteAtRetraceLoadsAllEntries) {
    PaletteTable table{};
    // Byte i holds i % 64, so entry 0 reads 0, 1, 2 and entry 255 reads bytes 765..767, that is
    // 61, 62, 63.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i % 64);
    SetPaletteAtRetrace(table);
    EXPECT_EQ(Dac[0], (Rgb6{0, 1, 2}));
    EXPECT_EQ(Dac[255], (Rgb6{765 % 64, 766 % 64, 767 % 64}));
}

// As the expected values show, entries 1..64 come from FadeFrom and FadeTo 0..63, each weighted by
// the level over 64 and truncated. Level 63 therefore turns 63 into 62 and 10 into 9.
TEST(PaletteEffects, CrossFadePalette) {
    for (size_t i = 0; i < 64; ++i) {
        FadeFrom[i] = Rgb6{63, 63, 0};
        FadeTo[i] = Rgb6{63, 63, 63};
    }
    FadeTo[63] = Rgb6{10, 20, 30};
    // Entries 0 and 65 lie just outside the fade range; the final checks prove the fade leaves
    // them alone.
    SetColor(0, 1, 2, 3);
    SetColor(65, 4, 5, 6);
    struct Case {
        uint8_t level;
        Rgb6 first, last; // DAC entries 1 and 64
    };
    const Case cases[] = {
        {0, {62, 62, 0}, {62, 62, 0}},
        {32, {62, 62, 31}, {(63 * 31 + 10 * 32) / 64, (63 * 31 + 20 * 32) / 64, 30 * 32 / 64}},
        {63, {62, 62, 62}, {9, 19, 29}},
        {64, {62, 62, 62}, {9, 19, 29}}, // a full-volume meter counts as 63
        {255, {62, 62, 62}, {9, 19, 29}},
    };
    // Levels above 63 give the same result as 63.
    for (const Case& c : cases) {
        CrossFadePalette(c.level);
        EXPECT_EQ(Dac[1], c.first) << int{c.level};
        EXPECT_EQ(Dac[64], c.last) << int{c.level};
    }
    EXPECT_EQ(Dac[0], (Rgb6{1, 2, 3}));
    EXPECT_EQ(Dac[65], (Rgb6{4, 5, 6}));
}
