// Orbit dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/random.h"
#include "base/tables.h"
#include "effects/orbit_dots.h"
#include "graphics/surface.h"

namespace {

struct OrbitDotsTest : ::testing::Test {
    SurfaceBlock block{};
    Surface page{block.data()};

    static void SetUpTestSuite() {
        if (Page1.Bytes == nullptr) InitGraphics();
    }
    uint8_t At(int x, int y) const { return block[static_cast<size_t>(y * 320 + x)]; }
    std::vector<int> Written() const {
        std::vector<int> offsets;
        for (int o = 0; o < 65536; ++o)
            if (block[static_cast<size_t>(o)] != 0) offsets.push_back(o);
        return offsets;
    }
};

} // namespace

TEST_F(OrbitDotsTest, DrawDotWritesTheHalvedSprite) {
    DrawDot(100, 50, page);
    EXPECT_EQ(Written().size(), 25u);
    const int row48[] = {45, 60, 75, 60, 45};
    const int row50[] = {75, 90, 125, 90, 75};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(At(98 + j, 48), row48[j]) << j;
        EXPECT_EQ(At(98 + j, 50), row50[j]) << j;
        EXPECT_EQ(At(98 + j, 52), row48[j]) << j;
    }
}

TEST_F(OrbitDotsTest, DrawDotPastTheSidesRunsIntoNeighbouringRows) {
    DrawDot(321, 50, page);
    // Columns 319..323 of row r are column 319 of row r and columns 0..3 of row r + 1.
    for (int r = 48; r <= 52; ++r) {
        EXPECT_NE(At(319, r), 0) << r;
        for (int x = 0; x <= 3; ++x)
            EXPECT_NE(At(x, r + 1), 0) << r;
    }
    EXPECT_EQ(At(1, 51), 125); // the centre, column 321 of row 50
    EXPECT_EQ(Written().size(), 25u);
}

TEST_F(OrbitDotsTest, DotRowsOffThePageAreDropped) {
    struct Case {
        int16_t x, y;
        size_t pixels; // pixels of the dot that land on the page
    };
    const Case cases[] = {
        {100, 0, 15},
        {100, -2, 5},
        {100, -3, 0},
        {100, -90, 0},
        {100, 199, 15},
        {100, 201, 5},
        {100, 290, 0},
        {-1, -1, 7},    // row 0's columns -3 and -2 would lie
                        // before the page: dropped
        {318, 199, 14}, // column 320 of row 199 would lie past the page: dropped
        {32767, -32768, 0},
    };
    for (const Case& c : cases) {
        block.fill(0);
        DrawDot(c.x, c.y, page);
        EXPECT_EQ(Written().size(), c.pixels) << c.x << "," << c.y;
        for (int o = 64000; o < 65536; ++o)
            ASSERT_EQ(block[static_cast<size_t>(o)], 0) << o;
    }
}

TEST_F(OrbitDotsTest, FourDotsPerOrbitPoint) {
    // X = -3: h = -2 (rounded toward minus infinity), the third dot is centred on row 98.
    DrawOrbitPoint(-3, 10, page);
    for (const auto& [x, y] : {std::pair{157, 110}, {157, 90}, {170, 98}, {170, 102}})
        EXPECT_EQ(At(x, y), 125) << x << "," << y;
    EXPECT_EQ(Written().size(), 95u); // the last two dots share row 100
}

TEST_F(OrbitDotsTest, OrbitAtTheOriginStaysAtTheCentre) {
    // With the centre point at the origin the first step has DX = 0 and radius 0, and so does
    // every later step: one dot at (160, 100), drawn 51 times with one random draw each.
    ClearPage(Page1);
    RandomSeed = 0;
    OrbitDots(0, 0, 1234);
    uint32_t seed = 0;
    for (int i = 0; i < 51; ++i)
        seed = seed * 134775813u + 1u;
    EXPECT_EQ(RandomSeed, seed);
    DrawDot(160, 100, page);
    for (size_t o = 0; o < SegmentBytes; ++o)
        ASSERT_EQ(Page1.Bytes[o], block[o]) << o;
}

TEST_F(OrbitDotsTest, SceneOrbitsStayOnThePageAndRepeat) {
    // The scene's arguments over many frames: dots reach far above and below the screen, and
    // nothing lands outside the page; the same seed draws the same cloud.
    BuildTrigTables();
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        RandomSeed = 99;
        ClearPage(Page1);
        for (uint32_t frame = 0; frame < 2000; frame += 7) {
            OrbitDots(3 * std::cos(frame / 42.0), 3 * std::sin(frame / 60.0),
                      static_cast<uint16_t>(frame));
            for (size_t o = PageBytes; o < SegmentBytes; ++o)
                ASSERT_EQ(Page1.Bytes[o], 0) << o;
        }
        std::vector<uint8_t> drawn(Page1.Bytes, Page1.Bytes + PageBytes);
        if (run == 0) {
            first = drawn;
        } else {
            EXPECT_EQ(drawn, first);
        }
    }
    EXPECT_GT(std::count(first.begin(), first.end(), 125), 0);
}
