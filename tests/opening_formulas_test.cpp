// The opening's arithmetic on its edge cases: wrap-around, truncating div, rounding, kept values.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/tables.h"
#include "graphics/surface.h"
#include "show/opening/opening_formulas.h"

namespace {
struct OpeningFormulas : ::testing::Test {
    static void SetUpTestSuite() { BuildTrigTables(); }
};
} // namespace

TEST_F(OpeningFormulas, TitleScrollStartsLeftOfTheStripAndWrapsIn32And16Bits) {
    const struct {
        uint32_t FrameCount;
        int16_t Scroll;
    } cases[] = {
        {0, -320},           // nothing of the strip shows
        {1, -320},           // round(1.02) = 1, shifted out
        {2, -319},           //
        {25, -307},          // 25.5 rounds away from zero to 26
        {627, 0},            // round(639.54) = 640
        {628, 0},            // round(640.56) = 641, shifted right: 320
        {629, 1},            //
        {1255, 320},         // the strip has passed
        {3000000000, -3776}, // 32-bit rounded value, then the low 16 bits as signed
        {4294967295, 23272}, // the rounded product passes 2^32 and wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleScrollPosition(c.FrameCount), c.Scroll) << c.FrameCount;
}

TEST_F(OpeningFormulas, LogoWordsComeAndGoOnTheirRows) {
    const struct {
        uint16_t Position, Row;
        LogoWords Arriving, Leaving;
    } cases[] = {
        {3, 63, {}, {}},
        {4, 0, {}, {}},
        {4, 16, {}, {}},
        {4, 17, {true, false}, {}},
        {4, 47, {true, false}, {}},
        {4, 48, {true, true}, {}},
        {4, 63, {true, true}, {}},
        {5, 0, {}, {true, true}},
        {5, 15, {}, {true, true}},
        {5, 16, {}, {false, true}},
        {5, 46, {true, false}, {false, true}},
        {5, 47, {true, false}, {}},
        {5, 63, {true, true}, {}},
        {6, 20, {true, false}, {}}, // the first loop draws from position 4 on; the second only in 5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrivingLogoWords(c.Position, c.Row), c.Arriving) << c.Position << "/" << c.Row;
        EXPECT_EQ(LeavingLogoWords(c.Position, c.Row), c.Leaving) << c.Position << "/" << c.Row;
    }
}

TEST_F(OpeningFormulas, DoeComesDownKeepsItsOffsetAndSinks) {
    const struct {
        int32_t First, Second;
        int16_t Before, After;
    } cases[] = {
        {0, 0, 555, -180},         // the first frame sets it, whatever it held
        {179, 179, 7, -1},         //
        {180, 180, -1, -1},        // kept from frame 180 on
        {180, 180, -3, -3},        // kept, whatever the last frame before gave
        {980, 980, -2, -2},        //
        {981, 981, -2, 1},         // sinking, one row a frame
        {2000, 2000, 0, 1020},     //
        {-5, -5, 0, -185},         // a frame count behind the mark counts as negative
        {34728, 34728, 0, -31788}, // 16-bit: the offset wraps
        {179, 981, 0, 1},          // each test reads the count afresh; the later one wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoeOffset(c.First, c.Second, c.Before), c.After) << c.First << "," << c.Second;
}

TEST_F(OpeningFormulas, DoeAnglesAndCentreTruncateAndShiftIn32Bits) {
    const struct {
        uint32_t T;
        int16_t X, Y, Z, CentreX, CentreY;
    } cases[] = {
        {0, 618, 0, 85, 160, 142},
        {157, 362, 64, 60, 224, 130},
        // Negative table values divide towards zero: -194 div 4 = -48, -107 div 3 = -35,
        // -107 div 6 = -17.
        {400, 471, -48, -35, 112, 83},
        // 2 x T is a 32-bit shift: it wraps to 0 here, where 2^32 mod 628 would give 564.
        {2147483648u, 618, -20, 84, 140, 142},
    };
    for (const auto& c : cases) {
        const DoeAngles angles = DoeAnglesAt(c.T);
        EXPECT_EQ(angles.X, c.X) << c.T;
        EXPECT_EQ(angles.Y, c.Y) << c.T;
        EXPECT_EQ(angles.Z, c.Z) << c.T;
        const DoeCentre centre = DoeCentreAt(c.T, 0);
        EXPECT_EQ(centre.X, c.CentreX) << c.T;
        EXPECT_EQ(centre.Y, c.CentreY) << c.T;
    }
    EXPECT_EQ(DoeCentreAt(0, -180).Y, -38); // the first frame: 180 rows above its rest
}

TEST_F(OpeningFormulas, FlightZoomFallsOneAFrameToZeroIn16Bits) {
    const uint32_t mark = 1000;
    EXPECT_EQ(FlightZoom(mark, mark), 127);
    EXPECT_EQ(FlightZoom(mark + 126, mark), 1);
    EXPECT_EQ(FlightZoom(mark + 127, mark), 0); // gone from here on
    EXPECT_EQ(FlightZoom(mark + 128, mark), -1);
    // The count wrapped past 2^32 since the mark: still 15 frames.
    EXPECT_EQ(FlightZoom(5, 0xFFFFFFF6u), 112);
    // Taken as a 16-bit value: 65536 frames later the zoom is back at its start.
    EXPECT_EQ(FlightZoom(mark + 65536, mark), 127);
    EXPECT_EQ(FlightZoom(mark + 127 + 65536, mark), 0);
}

TEST_F(OpeningFormulas, ShapeSwingReducesNegativeTurnsAndBreathes) {
    EXPECT_EQ(ShapeAngle(0), 0);
    EXPECT_EQ(ShapeAngle(176), 500);
    EXPECT_EQ(ShapeAngle(352), 627); // swing -0.63 rounds to -1
    EXPECT_EQ(ShapeAngle(528), 128); // swing -500
    EXPECT_DOUBLE_EQ(ShapeScale(0), 1.0);
    EXPECT_NEAR(ShapeScale(141), 11.0 / 6, 1e-4);
    EXPECT_NEAR(ShapeScale(424), 1.0 / 6, 1e-4);
}

TEST_F(OpeningFormulas, ShutterCornersRoundHalvesAwayFromZero) {
    EXPECT_EQ(ShutterCornersAt(0.0), (ShutterCorners{0, 0}));
    EXPECT_EQ(ShutterCornersAt(0.5), (ShutterCorners{160, 100})); // 159.5 and 99.5
    EXPECT_EQ(ShutterCornersAt(32 / 63.0), (ShutterCorners{162, 101}));
    EXPECT_EQ(ShutterCornersAt(1.0), (ShutterCorners{319, 199}));
}

TEST_F(OpeningFormulas, ShutterCoversAllAtRowZeroAndOnlyTheEdgesAtRow63) {
    SurfaceBlock block{};
    const Surface page{block.data()};
    const auto fill = [&] {
        for (uint32_t o = 0; o < PageBytes; ++o)
            block[o] = 7;
    };
    const auto at = [&](int x, int y) { return block[static_cast<size_t>(y * 320 + x)]; };

    fill();
    DrawShutter(0.0, page);
    for (uint32_t o = 0; o < PageBytes; ++o)
        ASSERT_EQ(block[o], 0) << "offset " << o;

    fill();
    DrawShutter(1.0, page);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool edge = x == 0 || x == 319 || y == 0 || y == 199;
            ASSERT_EQ(at(x, y), edge ? 0 : 7) << x << "," << y;
        }
    }

    // Half open: the corners are shut, the middle is seen.
    fill();
    DrawShutter(0.5, page);
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {300, 10}, {10, 190}})
        EXPECT_EQ(at(x, y), 0) << x << "," << y;
    EXPECT_EQ(at(160, 100), 7);
    for (size_t o = PageBytes; o < SegmentBytes; ++o)
        ASSERT_EQ(block[o], 0);
}

TEST_F(OpeningFormulas, LightingMapSelectsBrightnessBlocks) {
    const struct {
        uint8_t Colour, Level;
    } cases[] = {
        {4, 0},   {5, 16},  {12, 128}, {15, 176}, {19, 240},
        {1, 208}, {2, 224}, {3, 240},  {0, 192},  {255, 176},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LightingLevel(c.Colour), c.Level) << int{c.Colour};
}
