// The rotozoom family and the quadrant mirror.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/tables.h"
#include "effects/rotozoom.h"
#include "graphics/surface.h"

namespace {

// Each test fills a 128 by 128 tile inside srcBlock and checks the pixels drawn into dstBlock.
struct RotozoomTest : ::testing::Test {
    SurfaceBlock srcBlock{}, dstBlock{};
    Surface src{srcBlock.data()}, dst{dstBlock.data()};

    // Built once for the whole suite, before any of its tests run.
    static void SetUpTestSuite() { BuildTrigTables(); }

    // Texel (u, v) sits at linear offset origin + v * 320 + u, so the tile's rows are 320 bytes
    // apart.
    void SetTexel(uint16_t origin, int u, int v, uint8_t value) {
        srcBlock[static_cast<size_t>(v * 320 + u + origin)] = value;
    }
    // Fills the tile with value(u, v).
    void FillTile(uint16_t origin, const std::function<uint8_t(int, int)>& value) {
        // Only u and v in 0..127 are written; the rest of srcBlock keeps what it held.
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u)
                SetTexel(origin, u, v, value(u, v));
    }
    uint8_t Dst(int x, int y) const { return dstBlock[static_cast<size_t>(y * 320 + x)]; }
    // Both blocks start zeroed, so a nonzero byte past PageBytes means an effect wrote outside the
    // page.
    void ExpectTailClear() const {
        for (size_t o = PageBytes; o < SegmentBytes; ++o) {
            ASSERT_EQ(srcBlock[o], 0) << o;
            ASSERT_EQ(dstBlock[o], 0) << o;
        }
    }
};

// A tile of values 1..127 (all drawn by RotoZoom) that tells texels apart.
uint8_t Distinct(int u, int v) {
    // u and v are non-negative here, so the value lies in 1..127 and is never zero.
    return static_cast<uint8_t>(1 + (u + 3 * v) % 127);
}

int Mod128(int value) {
    // Remainder that is always in 0..127, even for negative values: for example, -3 gives 125.
    return ((value % 128) + 128) % 128;
}

} // namespace

TEST_F(RotozoomTest, RotoZoomMapsTheTile) {
    // At Scale s and angle 0 or a quarter turn the texel of pixel (c, r) follows from
    // p = c + 1 - CentreX and q = r - CentreY without any rounding in between.
    struct Case {
        int16_t angle;
        double scale;
        int16_t cx, cy;
        std::function<int(int, int)> u, v; // texel column and row from (p, q)
    };
    // Rounds toward minus infinity: -3 gives -2, not -1.
    const auto floorDiv2 = [](int a) { return static_cast<int>(std::floor(a / 2.0)); };
    // Angle 628 is expected to match angle 0, and 157 to swap the axes with a sign change.
    const Case cases[] = {
        {0, 1.0, 160, 100, [](int p, int) { return p; }, [](int, int q) { return q; }},
        {628, 1.0, 160, 100, [](int p, int) { return p; }, [](int, int q) { return q; }},
        {157, 1.0, 160, 100, [](int, int q) { return -q; }, [](int p, int) { return p; }},
        {0, 0.5, 30, -7, [&](int p, int) { return floorDiv2(p); },
         [&](int, int q) { return floorDiv2(q); }},
        {0, 2.0, 0, 0, [](int p, int) { return 2 * p; }, [](int, int q) { return 2 * q; }},
    };
    FillTile(RotoTileOrigin, Distinct);
    for (const Case& c : cases) {
        // The tag packs angle and scale into one number, enough to tell the cases apart.
        SCOPED_TRACE(c.angle * 10 + c.scale);
        dstBlock.fill(0);
        RotoZoom(src, dst, c.angle, c.scale, c.cx, c.cy);
        for (int r = 0; r < 200; ++r)
            for (int col = 0; col < 320; ++col) {
                // For example, with CentreX 160, column 159 gives p = 0.
                const int p = col + 1 - c.cx, q = r - c.cy;
                ASSERT_EQ(Dst(col, r), Distinct(Mod128(c.u(p, q)), Mod128(c.v(p, q))))
                    << col << "," << r;
            }
    }
    // Column 159 of the tile centred at 160: the tile column "(c - 159) AND 127" for Angle 0.
    RotoZoom(src, dst, 0, 1.0, 160, 100);
    EXPECT_EQ(Dst(159, 100), Distinct(0, 0));
    EXPECT_EQ(Dst(158, 99), Distinct(127, 127));
}

TEST_F(RotozoomTest, AnglesWrapAsUnsigned) {
    FillTile(RotoTileOrigin, Distinct);
    SurfaceBlock expectedBlock{};
    Surface expected{expectedBlock.data()};
    // The expected page is drawn with the unsigned angle value reduced modulo 628.
    RotoZoom(src, expected, 223, 1.3, 100, 50);
    RotoZoom(src, dst, -1, 1.3, 100, 50); // 65535 mod 628 = 223
    EXPECT_EQ(dstBlock, expectedBlock);
}

TEST_F(RotozoomTest, TransparentTexels) {
    struct Case {
        uint8_t texel;
        bool roto, wavy;
    };
    // RotoZoom draws texels 1..127, WavyRotoZoom draws only 12..127, and 0 and values of 128 or
    // more are skipped by both.
    const Case cases[] = {{0, false, false},   {1, true, false},   {11, true, false},
                          {12, true, true},    {127, true, true},  {128, false, false},
                          {200, false, false}, {255, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texel);
        srcBlock.fill(c.texel);
        dstBlock.fill(77);
        // The tails are zeroed so that ExpectTailClear-style assumptions hold and a filled tail
        // cannot leak into the reads.
        for (size_t o = PageBytes; o < SegmentBytes; ++o)
            srcBlock[o] = dstBlock[o] = 0;
        RotoZoom(src, dst, 40, 0.8, 160, 100);
        EXPECT_EQ(Dst(200, 150), c.roto ? c.texel : 77);
        EXPECT_EQ(Dst(0, 0), c.roto ? c.texel : 77);
        dstBlock.fill(77);
        for (size_t o = PageBytes; o < SegmentBytes; ++o)
            dstBlock[o] = 0;
        // The destination is reset to 77 so this call is judged on its own output.
        WavyRotoZoom(src, dst, 40, 0.8, 160, 100, 9);
        EXPECT_EQ(Dst(200, 150), c.wavy ? c.texel : 77);
        for (int r = 0; r < 200; ++r)
            ASSERT_EQ(Dst(0, r), 77) << r; // column 0 untouched
    }
}

TEST_F(RotozoomTest, WaveTermsBendEveryRow) {
    // Angle 0, Scale 1: X gains SinTable * 64 (a quarter texel per unit) and Y gains
    // CosTable * 128 (half a texel per unit), so the texel of pixel (c, r) is
    // (floor(p + S / 4), floor(q + C / 2)) with p = c - CentreX and q = r - CentreY.
    const auto tileValue = [](int u, int v) {
        // Values stay in 12..127, the range WavyRotoZoom draws, so no pixel is skipped.
        return static_cast<uint8_t>(12 + (u + 5 * v) % 116);
    };
    FillTile(WavyRotoTileOrigin, tileValue);
    for (const int16_t phase : {int16_t{0}, int16_t{100}, int16_t{-5}}) {
        SCOPED_TRACE(phase);
        WavyRotoZoom(src, dst, 0, 1.0, 160, 100, phase);
        // -5 becomes 65531, and the table indices below wrap at 16 bits before the modulo 628.
        const auto phaseBits = static_cast<uint16_t>(phase);
        for (int r = 0; r < 200; ++r) {
            const int s = SinTable[static_cast<uint16_t>(2 * r + phaseBits) % 628];
            const int c = CosTable[static_cast<uint16_t>(4 * phaseBits + r) % 628];
            // Column 0 is skipped, since the wavy effect leaves it untouched.
            for (int col = 1; col < 320; ++col) {
                const int u = static_cast<int>(std::floor((col - 160) + s / 4.0));
                const int v = static_cast<int>(std::floor((r - 100) + c / 2.0));
                ASSERT_EQ(Dst(col, r), tileValue(Mod128(u), Mod128(v))) << col << "," << r;
            }
        }
    }
}

TEST_F(RotozoomTest, WavyRotoQuadrantDrawsOnlyItsQuadrantAndEveryTexel) {
    // Tile values wrap past 255 and include 0 and values of 128 or more. Pixels inside the
    // quadrant can even equal 77, so only pixels outside it are checked one by one.
    FillTile(WavyRotoTileOrigin, [](int u, int v) { return static_cast<uint8_t>(u * 2 + v); });
    dstBlock.fill(77);
    for (size_t o = PageBytes; o < SegmentBytes; ++o)
        dstBlock[o] = 0;
    WavyRotoQuadrant(src, dst, 0, 1.0, 80, 50, 0);
    for (int r = 0; r < 200; ++r)
        for (int col = 0; col < 320; ++col) {
            const bool inside = r < 100 && col >= 1 && col <= 159;
            if (!inside) {
                ASSERT_EQ(Dst(col, r), 77) << col << "," << r;
            }
        }
    // Row 50 at Phase 0: the sine term is SinTable[100] = 215 (53.75 texels), the cosine term
    // CosTable[50] = 225 (112.5 texels).
    const int u = static_cast<int>(std::floor(100 - 80 + 215 / 4.0));
    // u = floor(73.75) = 73 and v = floor(112.5) = 112, so the texel is 73 * 2 + 112 = 258, stored
    // as 2.
    const int v = static_cast<int>(std::floor(0 + 225 / 2.0));
    EXPECT_EQ(Dst(100, 50), static_cast<uint8_t>(Mod128(u) * 2 + Mod128(v)));
}

TEST_F(RotozoomTest, RotoMaskAddAddsOnlyWhereTheTexelIs128) {
    struct Case {
        uint8_t texel, before, after;
    };
    // The texel 128 adds 128 modulo 256: 200 becomes 72 and 5 becomes 133. Any other texel leaves
    // the pixel as it was.
    const Case cases[] = {
        {128, 200, 72}, {128, 5, 133}, {127, 200, 200}, {129, 200, 200}, {0, 200, 200}};
    for (const Case& c : cases) {
        srcBlock.fill(c.texel);
        dstBlock.fill(c.before);
        for (size_t o = PageBytes; o < SegmentBytes; ++o)
            srcBlock[o] = dstBlock[o] = 0;
        // Every texel in the block is equal, so every pixel samples the same value and checking
        // two opposite corners is enough.
        RotoMaskAdd(src, dst, 300, 1.7, 160, 100);
        EXPECT_EQ(Dst(0, 0), c.after) << int{c.texel} << " " << int{c.before};
        EXPECT_EQ(Dst(319, 199), c.after) << int{c.texel} << " " << int{c.before};
    }
}

TEST_F(RotozoomTest, MirrorQuadrantsMakesFourCopies) {
    // One pixel in the top-left quadrant, and one on its inner corner next to the page centre.
    dstBlock[20 * 320 + 10] = 5;
    dstBlock[99 * 320 + 159] = 9;
    MirrorQuadrants(dst);
    size_t count = 0;
    for (size_t o = 0; o < SegmentBytes; ++o)
        count += dstBlock[o] != 0;
    // Two pixels, four copies each, and nothing else anywhere in the block, tail included.
    EXPECT_EQ(count, 8u);
    // The copies sit at x mapped to 319 - x and y mapped to 199 - y.
    for (const auto& [x, y] : {std::pair{10, 20}, {309, 20}, {10, 179}, {309, 179}})
        EXPECT_EQ(Dst(x, y), 5) << x << "," << y;
    for (const auto& [x, y] : {std::pair{159, 99}, {160, 99}, {159, 100}, {160, 100}})
        EXPECT_EQ(Dst(x, y), 9) << x << "," << y;
}

TEST_F(RotozoomTest, SamePageAndWildArgumentsStayInside) {
    FillTile(RotoTileOrigin, Distinct);
    FillTile(WavyRotoTileOrigin, Distinct);
    // Extreme angles, zero, large and negative scales, and centres at both ends of int16_t, all
    // applied in place.
    for (const int16_t angle : {int16_t{-32768}, int16_t{32767}, int16_t{99}})
        for (const double scale : {0.0, 1e3, -77.5})
            for (const int16_t centre : {int16_t{-32768}, int16_t{32767}}) {
                RotoZoom(src, src, angle, scale, centre, centre);
                WavyRotoZoom(src, src, angle, scale, centre, centre, centre);
                WavyRotoQuadrant(src, src, angle, scale, centre, centre, centre);
                RotoMaskAdd(src, src, angle, scale, centre, centre);
                MirrorQuadrants(src);
            }
    // After every call with wild arguments, nothing may land past the page in either block.
    ExpectTailClear();
}
