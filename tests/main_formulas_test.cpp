// The main part's per-pass arithmetic on the cases that tell right from nearly right: rounding,
// 16- and 32-bit wrap-around, signed and unsigned readings, and the rows where a scene turns.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/random.h"
#include "base/tables.h"
#include "show/main/main_formulas.h"

namespace {
class MainFormulas : public ::testing::Test {
  protected:
    void SetUp() override { BuildTrigTables(); }
};
} // namespace

TEST_F(MainFormulas, SpinningTriangleAtFrameZero) {
    // SpinAngle 5: the tip 40 pixels out at 5 radians, the corners 20 out at 2.5 and 7.5.
    EXPECT_EQ(WanderingSpin(0), 5.0);
    const ScreenTriangle t = ArrowHead(5.0, 0.0, 40, 160, 100);
    EXPECT_EQ(t.A, (ScreenPoint{171, 62}));
    EXPECT_EQ(t.B, (ScreenPoint{144, 112}));
    EXPECT_EQ(t.C, (ScreenPoint{167, 119}));
    // The zoom follows on a wider ellipse.
    EXPECT_EQ(PolarPoint(5.0, 80, 70, 160, 100), (ScreenPoint{183, 33}));
    // Turned by pi, the arrow points the other way about the same centre.
    const ScreenTriangle back = ArrowHead(5.0, std::numbers::pi, 40, 160, 100);
    EXPECT_EQ(back.A, (ScreenPoint{149, 138}));
}

TEST_F(MainFormulas, PointsRoundHalvesAwayFromZero) {
    // cos(0) and cos(pi) are exact, so these sums are exact halves.
    EXPECT_EQ(PolarPoint(0.0, 0.5, 0.5, 0, 0).X, 1);
    EXPECT_EQ(PolarPoint(std::numbers::pi, 0.5, 0.5, 0, 0).X, -1);
    EXPECT_EQ(PolarPoint(std::numbers::pi, 2.5, 2.5, 0, 0).X, -3);
    EXPECT_EQ(PolarPoint(0.0, 1.5, 1.5, 0, 0).X, 2);
}

TEST_F(MainFormulas, ZoomsStayBelow128AndWrapTheirProducts) {
    EXPECT_EQ(BreathingZoom(0), 110);
    // 4 x 2^30 wraps to 0 in 32 bits: index 0, not 2^32 mod 628.
    EXPECT_EQ(BreathingZoom(1u << 30), 110);
    uint16_t low = 200, high = 0;
    for (uint32_t f = 0; f < 700; ++f) {
        low = std::min(low, BreathingZoom(f));
        high = std::max(high, BreathingZoom(f));
    }
    EXPECT_EQ(low, 96); // -256 div 18 truncates to -14
    EXPECT_EQ(high, 124);
    EXPECT_EQ(TwinZoom(0), 115);
    EXPECT_EQ(TwinZoom(149), 120); // sin(149 / 95) is just under 1
    EXPECT_EQ(TwinSpin(0), 0.0);
    EXPECT_DOUBLE_EQ(TwinSpin(301), 301 / (std::sin(301 / 150.0) + 3.01));
}

TEST_F(MainFormulas, SwayWrapsAt16BitsAndTruncatesTowardZero) {
    struct Case {
        uint32_t Elapsed;
        int16_t X, Y;
    } cases[] = {
        {0, 0, 0},
        {1, 1, 1},       // SinTable[2] = 5, SinTable[3] = 8
        {200, -48, -12}, // SinTable[400] = -194: div 4 gives -48, not -49
        // 2 x 32768 wraps to 0; 3 x 32768 to 32768, 32768 mod 628 = 112, SinTable 230.
        {32768, 0, 38},
        {32768 + 65536, 0, 38},
    };
    for (const Case& c : cases) {
        const SwayOffset sway = SwayAt(c.Elapsed);
        EXPECT_EQ(sway.X, c.X) << c.Elapsed;
        EXPECT_EQ(sway.Y, c.Y) << c.Elapsed;
    }
    // The figure stays within 64 pixels across and 42 down.
    for (uint32_t d = 0; d < 1300; ++d) {
        EXPECT_LE(std::abs(SwayAt(d).X), 64);
        EXPECT_LE(std::abs(SwayAt(d).Y), 42);
    }
}

TEST_F(MainFormulas, GreetingWordsByRow) {
    struct Case {
        uint16_t Position, Row;
        uint16_t WordRow;
        int Word;
    } cases[] = {
        {19, 0, 65472, -1}, // before position 20 the difference reads unsigned: huge
        {19, 63, 65535, -1}, {20, 0, 0, 0},   // "GREETS"
        {20, 34, 34, 0},     {20, 35, 35, 1}, // "GO"
        {21, 6, 70, 2},                       // "TO"
        {28, 27, 539, 15},                    // the last word, shown for 15 rows only
        {28, 28, 540, -1},                    // from here the trails fade
        {28, 63, 575, -1},
    };
    for (const Case& c : cases) {
        const uint16_t wordRow = WordRowAt(c.Position, c.Row);
        EXPECT_EQ(wordRow, c.WordRow) << c.Position << " " << c.Row;
        EXPECT_EQ(GreetingWord(wordRow), c.Word) << c.Position << " " << c.Row;
    }
}

TEST_F(MainFormulas, MusicTurnsOfTheDotsTheCrossAndTheKnot) {
    struct Case {
        uint16_t Position, Row;
        bool Dots, Cross, Knot;
    } cases[] = {
        {29, 0, true, true, true},
        {33, 48, true, true, true},
        {33, 49, false, true, true},
        {34, 0, false, true, true},
        {38, 48, false, true, true},
        {38, 49, false, false, true},
        // The next position draws again; only the pass at position 40 ripples once more.
        {39, 0, false, true, true},
        {40, 0, false, false, true},
        {43, 48, false, false, true},
        {43, 49, false, false, false},
        {44, 0, false, false, true},
        {45, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Position << " " << c.Row);
        EXPECT_EQ(DotsDrawn(c.Position, c.Row), c.Dots);
        EXPECT_EQ(CrossDrawn(c.Position, c.Row), c.Cross);
        EXPECT_EQ(KnotDrawn(c.Position, c.Row), c.Knot);
    }
}

TEST_F(MainFormulas, WavyCrossViewWrapsAndReadsTheCosineUnsigned) {
    const WavyView start = WavyCrossAt(0);
    EXPECT_EQ(start.Angle, 355);
    EXPECT_EQ(start.Scale, 1.0);
    EXPECT_EQ(start.CentreX, 160);
    EXPECT_EQ(start.CentreY, 228); // CosTable[0] = 256, halved, plus 100
    EXPECT_EQ(start.Phase, 0);
    // CosTable[314] = -256 reads as 65280: halved 32640, plus 100.
    EXPECT_EQ(static_cast<uint16_t>(WavyCrossAt(314).CentreY), 32740);
    // CosTable[158] = -2 reads as 65534: halved 32767, plus 100 passes 32767 in 16 bits.
    EXPECT_EQ(static_cast<uint16_t>(WavyCrossAt(158).CentreY), 32867);
    EXPECT_EQ(WavyCrossAt(158).CentreX, SinTable[158] + 160);
    // 2 x 40000 + 355 = 80355 wraps to 14819; the phase wraps at 65536.
    EXPECT_EQ(WavyCrossAt(40000).Angle, 14819);
    EXPECT_EQ(static_cast<uint16_t>(WavyCrossAt(70000).Phase), 4464);
    EXPECT_EQ(static_cast<uint16_t>(WavyCrossAt(40000).Phase), 40000);
}

TEST_F(MainFormulas, StoneColoursUseWholeDivisionsAndStayInRange) {
    struct Case {
        int I;
        uint32_t Time;
        Rgb6 Colour;
    } cases[] = {
        {0, 0, {1, 1, 1}},        {1, 0, {2, 1, 1}}, {7, 0, {38, 9, 5}},
        {15, 0, {57, 38, 30}}, // green from 15 div 2 = 7, blue from 15 div 4 = 3
        {15, 1000, {45, 53, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoneColour(c.I, c.Time), c.Colour) << c.I << " at " << c.Time;
    for (uint32_t t = 0; t < 2000; t += 7) {
        for (int i = 0; i < 16; ++i) {
            const Rgb6 c = StoneColour(i, t);
            for (uint8_t v : {c.R, c.G, c.B}) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, 63);
            }
        }
    }
}

TEST_F(MainFormulas, KnotAnglesReadTheLowWordSigned) {
    struct Case {
        uint32_t Time;
        TurnAngles Angles;
    } cases[] = {
        {0, {0, 0, 0}},
        // 40000 reads -25536 (212), 60000 reads -5536 (116), 80000 keeps 14464 (20).
        {20000, {212, 116, 20}},
        {314, {0, 314, 0}}, // 628, 942 and 1256 reduce to 0, 314 and 0
        // 2 x 2^31 wraps to 0 in 32 bits; 3 x 2^31 to 2^31, whose low word is 0.
        {1u << 31, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TurnAngles a = KnotAngles(c.Time);
        EXPECT_EQ(a.X, c.Angles.X) << c.Time;
        EXPECT_EQ(a.Y, c.Angles.Y) << c.Time;
        EXPECT_EQ(a.Z, c.Angles.Z) << c.Time;
    }
}

TEST_F(MainFormulas, WordChanceIsSignedAndTheRandomDrawsComeInOrder) {
    EXPECT_EQ(WordChanceAt(40, 0), 0);
    EXPECT_EQ(WordChanceAt(42, 2), 130);
    EXPECT_EQ(WordChanceAt(45, 0), 320);
    EXPECT_EQ(WordChanceAt(39, 63), -1);
    EXPECT_EQ(WordChanceAt(0, 0), -2560);

    // After seeding with 10: the first state is 1347758131, r = 40, then the word's place and
    // row: pool row 18 (table row 34) at (104, 48).
    RandomSeed = 10;
    const ScatterDraw first = DrawScatter(320);
    EXPECT_EQ(first.R, 40);
    EXPECT_TRUE(first.Drawn);
    EXPECT_EQ(first.X, 104);
    EXPECT_EQ(first.Y, 48);
    EXPECT_EQ(first.Word, 34);

    // r is drawn even when no word follows, and a chance equal to r draws nothing.
    for (int16_t chance : {int16_t{40}, int16_t{0}, int16_t{-2560}}) {
        RandomSeed = 10;
        const ScatterDraw none = DrawScatter(chance);
        EXPECT_EQ(none.R, 40);
        EXPECT_FALSE(none.Drawn) << chance;
        EXPECT_EQ(RandomSeed, 1347758131u) << chance;
    }
    RandomSeed = 10;
    EXPECT_TRUE(DrawScatter(41).Drawn);
}

TEST_F(MainFormulas, RowDirectionsTurnAtRows27And59) {
    const RowDirectionTable table = RowDirections();
    struct Case {
        uint16_t Row;
        int16_t Direction;
    } cases[] = {{0, 1}, {26, 1}, {27, -1}, {58, -1}, {59, 1}, {63, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RowDirectionAt(table, c.Row), c.Direction) << c.Row;
    int turns = 0;
    for (uint16_t row = 1; row < 64; ++row)
        turns += RowDirectionAt(table, row) != RowDirectionAt(table, row - 1);
    EXPECT_EQ(turns, 2);
}

TEST_F(MainFormulas, WaterViewAndObjectAnglesWrapIn32Bits) {
    const WaterView start = WaterViewAt(10000, 0);
    EXPECT_EQ(start.Angle, 10000);
    EXPECT_DOUBLE_EQ(start.Scale, 1.1);
    EXPECT_EQ(start.CentreX, 160);
    EXPECT_EQ(start.CentreY, 151); // 256 div 5 + 100
    EXPECT_EQ(static_cast<uint16_t>(WaterViewAt(-4, 0).Angle), 65532);
    EXPECT_EQ(WaterViewAt(70000, 0).Angle, 4464);
    // CosTable[(4 x 157) mod 628] = CosTable[0]; CosTable[316] = -256 div 5 truncates to -51.
    EXPECT_EQ(WaterViewAt(0, 157).CentreY, 151);
    EXPECT_EQ(WaterViewAt(0, 79).CentreY, 49);
    // 2 x 2^31 and 4 x 2^30 wrap to 0.
    EXPECT_EQ(WaterViewAt(0, 1u << 31).CentreX, 160);
    EXPECT_EQ(WaterViewAt(0, 1u << 30).CentreY, 151);

    const TurnAngles a = ObjectAnglesAt(700);
    EXPECT_EQ(a.X, 72);
    EXPECT_EQ(a.Y, 144);
    EXPECT_EQ(a.Z, 216);
    const TurnAngles wrapped = ObjectAnglesAt(1u << 31); // 2 f wraps to 0, 3 f to 2^31
    EXPECT_EQ(wrapped.X, (1u << 31) % 628);
    EXPECT_EQ(wrapped.Y, 0);
    EXPECT_EQ(wrapped.Z, (1u << 31) % 628);
}

TEST_F(MainFormulas, WedgesCloseFromTheEdgesToTheCentre) {
    struct Case {
        uint16_t Row;
        int16_t Across, Down; // the left wedge's tip x, the top wedge's tip y
    } cases[] = {
        {0, 0, 0},                      // zero width
        {4, 20, 13},                    // 100 x 4 / 32 = 12.5 rounds away from zero
        {16, 80, 50},                   // halfway to the centre
        {32, 160, 100}, {33, 165, 103}, // the last pass, shown as the scene ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        const auto w = ClosingWedges(c.Row / 32.0);
        EXPECT_EQ(w[0].A, (ScreenPoint{0, 0}));
        EXPECT_EQ(w[0].B, (ScreenPoint{c.Across, 100}));
        EXPECT_EQ(w[0].C, (ScreenPoint{0, 199}));
        EXPECT_EQ(w[1].A, (ScreenPoint{319, 0}));
        EXPECT_EQ(w[1].B, (ScreenPoint{static_cast<int16_t>(319 - c.Across), 100}));
        EXPECT_EQ(w[1].C, (ScreenPoint{319, 199}));
        EXPECT_EQ(w[2].A, (ScreenPoint{0, 0}));
        EXPECT_EQ(w[2].B, (ScreenPoint{160, c.Down}));
        EXPECT_EQ(w[2].C, (ScreenPoint{319, 0}));
        EXPECT_EQ(w[3].A, (ScreenPoint{0, 199}));
        EXPECT_EQ(w[3].B, (ScreenPoint{160, static_cast<int16_t>(199 - c.Down)}));
        EXPECT_EQ(w[3].C, (ScreenPoint{319, 199}));
    }
}
