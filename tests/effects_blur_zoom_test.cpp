// The blur and zoom filters.
#include <gtest/gtest.h>

#include "effects/blur_zoom.h"
#include "graphics/surface.h"

namespace {

struct BlurZoomTest : ::testing::Test {
    SurfaceBlock aBlock{}, bBlock{};
    Surface a{aBlock.data()}, b{bBlock.data()};

    uint8_t A(int x, int y) const { return aBlock[static_cast<size_t>(y * 320 + x)]; }
    uint8_t B(int x, int y) const { return bBlock[static_cast<size_t>(y * 320 + x)]; }
    void FillPage(SurfaceBlock& block, uint8_t value) {
        std::fill(block.begin(), block.begin() + PageBytes, value);
    }
    // A page of varied values (the tail stays 0).
    void FillPattern(SurfaceBlock& block) {
        for (size_t o = 0; o < PageBytes; ++o)
            block[o] = static_cast<uint8_t>((o * 37 + o / 320) % 251);
    }
    void ExpectTailClear(const SurfaceBlock& block) const {
        for (size_t o = PageBytes; o < SegmentBytes; ++o)
            ASSERT_EQ(block[o], 0) << o;
    }
};

} // namespace

TEST_F(BlurZoomTest, BlurPageSpreadsOnePixel) {
    aBlock[100 * 320 + 100] = 255;
    BlurPage(a);
    struct Row {
        int y, x0;
        std::vector<int> values;
    };
    const Row rows[] = {{99, 100, {63, 15, 3}},
                        {100, 99, {63, 31, 11, 3}},
                        {101, 99, {15, 11, 5, 2}},
                        {102, 99, {3, 3, 2, 1}}};
    SurfaceBlock expected{};
    for (const Row& r : rows)
        for (size_t j = 0; j < r.values.size(); ++j)
            expected[static_cast<size_t>(r.y * 320 + r.x0 + static_cast<int>(j))] =
                static_cast<uint8_t>(r.values[j]);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(A(x, y), expected[static_cast<size_t>(y * 320 + x)]) << x << "," << y;
    ExpectTailClear(aBlock);
}

TEST_F(BlurZoomTest, BlurPageOnConstantPages) {
    BlurPage(a);
    for (size_t o = 0; o < SegmentBytes; ++o)
        ASSERT_EQ(aBlock[o], 0) << o;

    // All 200: the row above the page reads 0, so the top row darkens (to 133 once the running
    // value settles), and the new upper and left values carry that down: the page settles at
    // 199 a few rows down, (199 + 199 + 200 + 200) div 4 being 199. Offset 0 is kept.
    FillPage(aBlock, 200);
    BlurPage(a);
    EXPECT_EQ(A(0, 0), 200);
    EXPECT_EQ(A(1, 0), 150);
    EXPECT_EQ(A(2, 0), 137);
    EXPECT_EQ(A(300, 0), 133);
    for (int y = 10; y < 199; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(A(x, y), 199) << x << "," << y;
    EXPECT_LT(A(160, 199), 199); // the row below the page reads 0 too
    ExpectTailClear(aBlock);
}

TEST_F(BlurZoomTest, DiagonalBlurPage) {
    // A constant page keeps every pixel whose diagonal neighbours lie inside the page (the full
    // sums are used: 800 div 4 = 200); the bottom row reads 0 below the page.
    FillPage(aBlock, 200);
    DiagonalBlurPage(a);
    for (int y = 0; y < 197; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(A(x, y), 200) << x << "," << y;
    EXPECT_EQ(A(1, 199), 100);
    ExpectTailClear(aBlock);

    // Odd offsets from the even ones, then even offsets from the new odd ones; row 0 and the
    // first pixel of row 1 are never written.
    FillPattern(aBlock);
    const SurfaceBlock before = aBlock;
    DiagonalBlurPage(a);
    auto old = [&](int o) { return before[static_cast<size_t>(o)]; };
    for (int o = 0; o <= 320; ++o)
        ASSERT_EQ(aBlock[static_cast<size_t>(o)], old(o)) << o;
    auto odd = [&](int o) {
        return static_cast<uint8_t>((old(o - 321) + old(o + 319) + old(o - 319) + old(o + 321)) /
                                    4);
    };
    for (int o : {321, 323, 5001, 40001, 63679})
        EXPECT_EQ(aBlock[static_cast<size_t>(o)], odd(o)) << o;
    // Between the passes: odd offsets 321..63999 hold pass 1's values, the rest as before.
    auto mid = [&](int o) { return o % 2 == 1 && o >= 321 && o < 64000 ? odd(o) : old(o); };
    for (int o : {322, 324, 5000, 40000, 63678, 63998}) {
        const int expected = (mid(o - 321) + mid(o + 319) + mid(o - 319) + mid(o + 321)) / 4;
        EXPECT_EQ(aBlock[static_cast<size_t>(o)], expected) << o;
    }
}

TEST_F(BlurZoomTest, ZoomPage) {
    FillPattern(aBlock);
    // Zoom 128 copies Src whatever the centre.
    for (const uint16_t centre : {uint16_t{0}, uint16_t{160}, uint16_t{255}, uint16_t{999}}) {
        FillPage(bBlock, 7);
        ZoomPage(a, b, 128, centre, centre);
        ASSERT_EQ(bBlock, aBlock) << centre;
    }
    // Zoom 64 about (160, 100): sx = 80, sy = 50; groups of four source pixels, two apart.
    ZoomPage(a, b, 64, 160, 100);
    for (int y = 0; y < 200; ++y)
        for (int k = 0; k < 80; ++k)
            for (int j = 0; j < 4; ++j)
                ASSERT_EQ(B(4 * k + j, y), A(80 + 2 * k + j, 50 + y / 2))
                    << k << "," << j << "," << y;
    // Only the low 8 bits of the centre count.
    SurfaceBlock expected{};
    ZoomPage(a, Surface{expected.data()}, 100, 40, 30);
    ZoomPage(a, b, 100, 256 + 40, 512 + 30);
    EXPECT_EQ(bBlock, expected);
}

TEST_F(BlurZoomTest, ZoomPageOutOfRangeStaysInside) {
    // Zooms above 128 and the same page as source and destination: reads wrap inside the
    // block, writes stay in the page.
    for (const uint16_t zoom :
         {uint16_t{129}, uint16_t{300}, uint16_t{32768}, uint16_t{65535}, uint16_t{0}}) {
        FillPattern(aBlock);
        ZoomPage(a, a, zoom, 255, 255);
        ZoomPage(a, b, zoom, 3, 250);
        ExpectTailClear(aBlock);
        ExpectTailClear(bBlock);
    }
    // Same page at Zoom 128 is a copy onto itself.
    FillPattern(aBlock);
    const SurfaceBlock before = aBlock;
    ZoomPage(a, a, 128, 10, 10);
    EXPECT_EQ(aBlock, before);
}

TEST_F(BlurZoomTest, BlursMatchTheOffsetByOffsetDefinition) {
    // The filters work on whole rows at a time; on a varied page they must give exactly what
    // the plain offset-by-offset passes give (reads past the page being 0).
    FillPattern(aBlock);
    for (size_t o = 0; o < PageBytes; o += 7)
        aBlock[o] = 255;
    SurfaceBlock expected = aBlock;
    auto t = [&](int o) -> uint8_t& { return expected[static_cast<size_t>(o)]; };
    auto above = [&](int o) { return o >= 320 ? t(o - 320) : uint8_t{0}; };
    unsigned w = t(0);
    for (int o = 1; o < 64000; ++o) {
        w = (w + above(o) + t(o + 1) + t(o + 320)) / 4;
        t(o) = static_cast<uint8_t>(w);
    }
    BlurPage(a);
    EXPECT_EQ(aBlock, expected);

    FillPattern(aBlock);
    for (size_t o = 3; o < PageBytes; o += 11)
        aBlock[o] = 250;
    expected = aBlock;
    for (int first : {321, 322})
        for (int o = first; o < 64000; o += 2)
            t(o) = static_cast<uint8_t>((t(o - 321) + t(o + 319) + t(o - 319) + t(o + 321)) / 4);
    DiagonalBlurPage(a);
    EXPECT_EQ(aBlock, expected);
}
