// Surfaces, pixel primitives and the palette operations.
#include <gtest/gtest.h>

#include "graphics/palette.h"
#include "graphics/surface.h"

namespace {
// Block is value-initialised, so every Page starts with all bytes zero and S draws into this
// page's block.
struct Page {
    SurfaceBlock Block{};
    Surface S{Block.data()};
};

// Counts over the whole block, including the bytes past the 64000-byte page, so a stray write
// there is counted too.
int CountNonZero(const Page& page) {
    int n = 0;
    for (uint8_t b : page.Block)
        n += b != 0;
    return n;
}
} // namespace

TEST(Primitives, HLineDrawsBothEndsInEitherOrder) {
    struct Case {
        uint16_t X1, X2, First, Last;
    } cases[] = {{7, 7, 7, 7}, {20, 10, 10, 20}, {10, 21, 10, 21}, {0, 319, 0, 319}};
    for (const Case& c : cases) {
        Page page;
        HLine(c.X1, c.X2, 3, 9, page.S);
        EXPECT_EQ(CountNonZero(page), c.Last - c.First + 1);
        EXPECT_EQ(GetPixel(c.First, 3, page.S), 9);
        EXPECT_EQ(GetPixel(c.Last, 3, page.S), 9);
    }
}

TEST(Primitives, VLineDoesNotExchangeEnds) {
    Page page;
    // With the top below the bottom, VLine draws nothing.
    VLine(20, 10, 5, 1, page.S);
    EXPECT_EQ(CountNonZero(page), 0);
    VLine(12, 12, 5, 1, page.S);
    EXPECT_EQ(CountNonZero(page), 1);
    VLine(0, 199, 319, 2, page.S);
    // The 200 pixels of column 319, plus the one left at (5, 12).
    EXPECT_EQ(CountNonZero(page), 201);
    EXPECT_EQ(GetPixel(319, 199, page.S), 2);
}

TEST(Primitives, RowsRunOnIntoTheNextRowAndOffsetsWrap) {
    Page page;
    // Offset 5*320 + 320 = 1920, which is row 6, column 0.
    PutPixel(320, 5, 7, page.S);
    EXPECT_EQ(GetPixel(0, 6, page.S), 7);
    // A line from 10 to -5 runs to 65531: it wraps inside the segment and stays in the block;
    // the bytes past the page read 0.
    HLine(10, static_cast<uint16_t>(-5), 0, 3, page.S);
    // Offsets 10..63999 hold 3. The pixel at 1920 is among them and is redrawn with 3.
    EXPECT_EQ(CountNonZero(page), 64000 - 10);
    for (uint32_t i = PageBytes; i < SegmentBytes; ++i)
        ASSERT_EQ(page.Block[i], 0);
    // Offset 64000, the first byte past the page.
    EXPECT_EQ(GetPixel(0, 200, page.S), 0);
    EXPECT_EQ(GetPixel(64, 204, page.S), 0); // offset 65344
}

TEST(Primitives, CopyPageBlockCopiesOnlyItsBand) {
    Page source, dest;
    source.Block.fill(0);
    for (uint32_t i = 0; i < PageBytes; ++i)
        source.Block[i] = static_cast<uint8_t>(i % 251 + 1);
    CopyPageBlock(source.S, dest.S, 5200, 0);
    EXPECT_EQ(CountNonZero(dest), 0);
    // A length of 13000 copies the 52000 bytes 5200..57199, four bytes per unit.
    CopyPageBlock(source.S, dest.S, 5200, 13000);
    EXPECT_EQ(dest.Block[5199], 0);
    EXPECT_EQ(dest.Block[5200], source.Block[5200]);
    EXPECT_EQ(dest.Block[57199], source.Block[57199]);
    EXPECT_EQ(dest.Block[57200], 0);
    EXPECT_EQ(CountNonZero(dest), 52000);
    // A band that would pass the end of the page stops there.
    Page tail;
    // 63990 + 100 * 4 would pass 64000, so only the 10 bytes 63990..63999 are copied.
    CopyPageBlock(source.S, tail.S, 63990, 100);
    EXPECT_EQ(CountNonZero(tail), 10);
}

TEST(Primitives, InitGraphicsGivesClearedPagesAndBlackScreen) {
    InitGraphics();
    for (Surface s : {Page1, Page2, Page3, Screen}) {
        for (uint32_t i = 0; i < SegmentBytes; ++i)
            ASSERT_EQ(s.Bytes[i], 0);
    }
    EXPECT_EQ(Dac[0], (Rgb6{0, 0, 0}));
    DoneGraphics();
}

TEST(Palette, SetColorKeepsTheLowSixBits) {
    // 64 + 5 keeps 5, and 255 keeps 63.
    SetColor(10, 64 + 5, 255, 63);
    EXPECT_EQ(Dac[10], (Rgb6{5, 63, 63}));
}

TEST(Palette, ToneFollowsItsTruncations) {
    PicturePalette.fill(Rgb6{});
    PicturePalette[0] = {63, 0, 0};
    PicturePalette[1] = {63, 63, 63};
    struct Case {
        uint8_t Entry, Saturation, Brightness;
        Rgb6 Want;
    } cases[] = {
        {0, 0, 64, {21, 21, 21}}, {0, 255, 64, {62, 0, 0}},    {0, 0, 0, {0, 0, 0}},
        {0, 255, 0, {0, 0, 0}},   {1, 255, 128, {63, 63, 63}},
    };
    for (const Case& c : cases) {
        PicturePalette[0] = c.Entry == 0 ? Rgb6{63, 0, 0} : Rgb6{63, 63, 63};
        SetPaletteTone(0, c.Saturation, c.Brightness, 100);
        EXPECT_EQ(Dac[100], c.Want)
            << int(c.Entry) << " " << int(c.Saturation) << " " << int(c.Brightness);
    }
}

TEST(Palette, RunsWrapPastEntry255) {
    for (unsigned i = 0; i < 256; ++i)
        PicturePalette[i] = {1, 2, 3};
    for (unsigned i = 0; i < 256; ++i)
        SetColor(static_cast<uint8_t>(i), 9, 9, 9);
    // A run of 99 + 1 = 100 entries from 200 wraps: 56 entries 200..255, then 44 entries 0..43. A
    // tint of 64 on each channel leaves {1, 2, 3} unchanged.
    SetPaletteTint(99, 64, 64, 64, 200);
    for (unsigned i = 0; i < 256; ++i) {
        const bool inRun = i >= 200 || i <= 43;
        EXPECT_EQ(Dac[i], (inRun ? Rgb6{1, 2, 3} : Rgb6{9, 9, 9})) << i;
    }
    SetColor(5, 9, 9, 9);
    SetColor(6, 9, 9, 9);
    SetPaletteTone(0, 255, 64, 5);
    EXPECT_EQ(Dac[6], (Rgb6{9, 9, 9})); // Last = 0 sets exactly one entry
    EXPECT_NE(Dac[5], (Rgb6{9, 9, 9}));
}

TEST(Palette, TintHasNoLimitAt63) {
    PicturePalette[0] = {63, 32, 10};
    // Blue becomes 10 * 0 / 64 = 0 and green 32 * 64 / 64 = 32.
    SetPaletteTint(0, 90, 64, 0, 0);
    // 63 * 90 / 64 = 88, of which the DAC keeps the low six bits.
    EXPECT_EQ(Dac[0], (Rgb6{88 & 63, 32, 0}));
}
