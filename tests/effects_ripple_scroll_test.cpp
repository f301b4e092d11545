// The ripple copy and the two-page scroller.
#include <gtest/gtest.h>

#include <cmath>

#include "base/tables.h"
#include "effects/ripple_scroll.h"
#include "graphics/surface.h"

namespace {

// Never zero, and varies with both column and row; salt gives each page a different pattern.
uint8_t Pattern(size_t o, unsigned salt) {
    return static_cast<uint8_t>((o * (2 * salt + 7) + o / 320 + salt) % 253 + 1);
}

struct RippleScrollTest : ::testing::Test {
    SurfaceBlock srcBlock{}, dstBlock{};
    Surface src{srcBlock.data()}, dst{dstBlock.data()};

    // InitGraphics runs only when Page1 has no storage yet, since another suite in the same binary
    // may have set it up.
    static void SetUpTestSuite() {
        BuildRippleTables();
        if (Page1.Bytes == nullptr) InitGraphics();
    }
    // Only the first PageBytes are set. dst gets 0xEE so unwritten pixels stand out, and both
    // tails keep their zero initialisation.
    void SetUp() override {
        for (size_t o = 0; o < PageBytes; ++o) {
            srcBlock[o] = Pattern(o, 1);
            dstBlock[o] = 0xEE;
        }
    }
    // Pixel (x, y) is at linear offset y * 320 + x.
    uint8_t Src(int x, int y) const { return srcBlock[static_cast<size_t>(y * 320 + x)]; }
    uint8_t Dst(int x, int y) const { return dstBlock[static_cast<size_t>(y * 320 + x)]; }
};

// A ripple offset computed with real division: entry / 8 rounded toward minus infinity.
int Shift(int index) {
    // Integer division would round -1 / 8 to 0, while the floor gives -1. The index wraps at the
    // table's 628 entries.
    return static_cast<int>(std::floor(RippleSinTable[index % 628] / 8.0));
}

} // namespace

// At phase 0, row 10 reads entry 80 (46, shift 5) and group 0 reads entry 32 (20, shift 2).
// Destination column 15 therefore reads column 15 - 5 + 2 = 12.
TEST_F(RippleScrollTest, RippleCopyPhaseZeroExample) {
    ASSERT_EQ(RippleSinTable[80], 46);
    ASSERT_EQ(RippleSinTable[32], 20);
    RippleCopy(0, src, dst);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(Dst(15 + j, 10), Src(12 + j, 10)) << j;
}

TEST_F(RippleScrollTest, RippleCopyShiftsRowsAndGroups) {
    // Phase 57: row 61 reads table entry 316 (-1, shift -1 rather than 0) and group 2 entry 316
    // too; Phase 49: row 10 reads entry 472 (-64, shift -8).
    ASSERT_EQ(RippleSinTable[316], -1);
    ASSERT_EQ(RippleSinTable[472], -64);
    ASSERT_EQ(Shift(8 * (57 + 61)), -1);
    ASSERT_EQ(Shift(8 * (49 + 10)), -8);
    // Phase 65535 is added in int, so 8 * (65535 + y) is taken modulo 628 without wrapping at 16
    // bits.
    for (const uint16_t phase : {uint16_t{0}, uint16_t{57}, uint16_t{49}, uint16_t{65535}}) {
        SCOPED_TRACE(phase);
        // SetUp is called by hand to reset dst to 0xEE before each phase.
        SetUp();
        RippleCopy(phase, src, dst);
        for (int y = 0; y < 200; ++y) {
            // Only rows 10..189 are rippled; every other row stays 0xEE.
            const int rowShift = y >= 10 && y <= 189 ? Shift(8 * (phase + y)) : 0;
            for (int x = 0; x < 320; ++x) {
                const int k = (x - 10 - rowShift) >> 2; // group k = g - 2 covering column x
                // The expected picture has 74 groups of four columns, starting at column 10 plus
                // the row shift.
                const bool written = y >= 10 && y <= 189 && x - 10 - rowShift >= 0 && k < 74;
                const uint8_t expected =
                    written ? Src(x - rowShift + Shift(16 * (phase + k + 2)), y) : 0xEE;
                ASSERT_EQ(Dst(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(RippleScrollTest, ScrollPairWindows) {
    for (size_t o = 0; o < PageBytes; ++o) {
        Page1.Bytes[o] = Pattern(o, 2);
        Page2.Bytes[o] = Pattern(o, 3);
    }
    for (const int scroll :
         {4, 1, 319, 320, 321, 636, 639, 640, 700, 32767, 0, -3, -8, -316, -319, -320, -32768}) {
        SCOPED_TRACE(scroll);
        SetUp();
        ScrollPair(dst, static_cast<int16_t>(scroll));
        // Expected page from the window rules: groups at strip positions 1..319 from Page1,
        // 320..639 from Page2 at the same linear offsets, the rest copy nothing; for Scroll <= 0
        // the copied run starts at destination column -Scroll with Page1 column 0.
        SurfaceBlock expected = dstBlock;
        // The page part is reset to 0xEE, and the tail keeps dst's current bytes, which are zero.
        for (size_t o = 0; o < PageBytes; ++o)
            expected[o] = 0xEE;
        // Source rows 17..176 land one row lower, on destination rows 18..177.
        for (int i = 0; i < 160; ++i) {
            const int srcRow = (17 + i) * 320, dstRow = (18 + i) * 320;
            if (scroll > 0) {
                // Up to 80 groups of four bytes; the strip position p decides the page, and a
                // group at 640 or beyond ends the row.
                for (int m = 0; m < 80; ++m) {
                    const int p = scroll + 4 * m;
                    if (p >= 640) break;
                    const Surface from = p < 320 ? Page1 : Page2;
                    for (int j = 0; j < 4; ++j)
                        expected[static_cast<size_t>(dstRow + 4 * m + j)] =
                            from.Bytes[srcRow + p + j];
                }
            } else if (scroll > -320) {
                // For example, scroll -8 copies 80 - 3 = 77 groups into columns 8..315, and scroll
                // 0 copies 79 groups into columns 0..315. At -320 and below nothing is copied.
                const int copied = 80 - (-scroll / 4 + 1);
                for (int t = 0; t < copied; ++t)
                    for (int j = 0; j < 4; ++j)
                        expected[static_cast<size_t>(dstRow - scroll + 4 * t + j)] =
                            Page1.Bytes[srcRow + 4 * t + j];
            }
        }
        // The whole block is compared, so any write into the tail fails too.
        ASSERT_EQ(dstBlock, expected);
    }
}

TEST_F(RippleScrollTest, ScrollPairTellingGroups) {
    for (size_t o = 0; o < PageBytes; ++o) {
        Page1.Bytes[o] = Pattern(o, 4);
        Page2.Bytes[o] = Pattern(o, 5);
    }
    auto page = [](Surface s, int x, int y) { return s.Bytes[y * 320 + x]; };
    // At scroll 4, group 79 sits at strip position 320. It reads Page2 at row 17's offset plus
    // 320, which is column 0 of row 18.
    ScrollPair(dst, 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(Dst(j, 18), page(Page1, 4 + j, 17)) << j;
        EXPECT_EQ(Dst(316 + j, 18), page(Page2, j, 18)) << j;
    }
    SetUp();
    ScrollPair(dst, 0);
    EXPECT_EQ(Dst(0, 18), page(Page1, 0, 17));
    EXPECT_EQ(Dst(315, 177), page(Page1, 315, 176));
    EXPECT_EQ(Dst(316, 18), 0xEE);
    SetUp();
    // At -8, columns 0..7 stay 0xEE, and row 17 and row 178 lie outside the copied rows.
    ScrollPair(dst, -8);
    EXPECT_EQ(Dst(7, 18), 0xEE);
    EXPECT_EQ(Dst(8, 18), page(Page1, 0, 17));
    EXPECT_EQ(Dst(315, 18), page(Page1, 307, 17));
    EXPECT_EQ(Dst(316, 18), 0xEE);
    EXPECT_EQ(Dst(8, 17), 0xEE);
    EXPECT_EQ(Dst(8, 178), 0xEE);
}
