// The fast page effects against their plain versions: the same bytes, the whole 64 KiB block
// included, on random pages and arguments and on the edges of every argument's range, under
// every vector tier this machine has.
#include <gtest/gtest.h>

#include <random>

#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "effects/reference/reference_effects.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "tests/support/exactness.h"

using namespace Exactness;

namespace {

// Each test compares the fast and plain effects on paired pages; src and dst each hold a plain
// copy and a fast copy of one 64 KiB block.
struct EffectsExactnessTest : ::testing::Test {
    // Built once for the whole suite, before any of its tests run; no test rebuilds them.
    static void SetUpTestSuite() {
        BuildTrigTables();
        BuildRippleTables();
    }
    // A fixed seed makes every run draw the same pages and arguments, so a failing case comes back
    // on the next run.
    std::mt19937 random{20240917};
    PagePair src, dst;

    // Uniform over every Fill value below Count, both ends inclusive.
    Fill AnyFill() {
        return static_cast<Fill>(
            std::uniform_int_distribution<int>(0, static_cast<int>(Fill::Count) - 1)(random));
    }
    // A value from Edges or, as often, a uniform one in Low..High.
    template <class T, size_t N> T Pick(const T (&edges)[N], long low, long high) {
        // A fair coin: half the draws come from the edge list, any of its N entries alike, and
        // half from the range. For example, Pick(zoomEdges, 1, 128) returns 0 or 65535 only
        // through the edge list.
        if (std::uniform_int_distribution<int>(0, 1)(random) == 0)
            return edges[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
        // The range is drawn as long and cast to T, so a double T only ever gets whole numbers
        // here.
        return static_cast<T>(std::uniform_int_distribution<long>(low, high)(random));
    }
    // Runs Plain on the plain pages and Fast on the fast ones and compares both blocks.
    template <class PlainOp, class FastOp> void Compare(PlainOp plainOp, FastOp fastOp) {
        // Plain runs first, then fast, each on its own pair of pages.
        plainOp(src.PlainPage(), dst.PlainPage());
        fastOp(src.FastPage(), dst.FastPage());
        // The source block is compared too, so an effect that writes into its source is caught. A
        // failing ASSERT returns from Compare only, and the calling loop goes on.
        ASSERT_TRUE(SameBytes(*src.Plain, *src.Fast)) << "source";
        ASSERT_TRUE(SameBytes(*dst.Plain, *dst.Fast)) << "destination";
    }
    // Source and destination each get an independently chosen Fill kind.
    void FillBoth() {
        src.Fill(AnyFill(), random);
        dst.Fill(AnyFill(), random);
    }
};

// The number of random cases per tier in each test; ZoomPage runs four times as many.
constexpr int Cases = 60;

// Zero and its neighbours, several positive values, negatives, and both ends of int16_t.
const int16_t AngleEdges[] = {0,   1,    156,  157, 314,  471,   627,   628,
                              629, 1255, 1256, -1,  -628, 32767, -32768};
// Zero, tiny, negative and very large scales, next to ordinary ones.
const double ScaleEdges[] = {1.0,  0.5,   2.0,   0.0, 1e-9, 0.001, 0.0039, 0.004,
                             3.99, 255.9, 256.0, 1e6, 1e12, -1.0,  -0.3};
// Centres on the page, on and past its 320 by 200 edges, and at both ends of int16_t.
const int16_t CentreEdges[] = {0,   1,  80,   100,  160,   199,   200,   319,
                               320, -1, -160, 1000, -1000, 32767, -32768};

} // namespace

TEST_F(EffectsExactnessTest, Blurs) {
    // The body runs once under each vector tier.
    ForEachLevel([&] {
        for (int i = 0; i < Cases; ++i) {
            FillBoth();
            // The blurs work on the destination alone, so the source argument is ignored.
            Compare([](Surface, Surface d) { Reference::BlurPage(d); },
                    [](Surface, Surface d) { BlurPage(d); });
            Compare([](Surface, Surface d) { Reference::DiagonalBlurPage(d); },
                    [](Surface, Surface d) { DiagonalBlurPage(d); });
        }
        // A blur's chain carried over many frames of a feedback loop.
        FillBoth();
        // There is no refill between frames, so each blur runs on the previous frame's output. A
        // difference that only shows after it has built up over frames is caught this way.
        for (int frame = 0; frame < 20; ++frame)
            Compare([](Surface, Surface d) { Reference::BlurPage(d); },
                    [](Surface, Surface d) { BlurPage(d); });
    });
}

TEST_F(EffectsExactnessTest, ZoomPage) {
    // 0 and values above 128 can only come from this list, because random zooms lie in 1..128.
    const uint16_t zoomEdges[] = {1,   2,   63,  64,   100,   127, 128,  129,
                                  136, 200, 256, 1000, 16384, 0,   65535};
    // 256, 319 and 65535 lie past the random centre range 0..255.
    const uint16_t centreEdges[] = {0, 1, 100, 160, 199, 255, 256, 319, 65535};
    ForEachLevel([&] {
        for (int i = 0; i < 4 * Cases; ++i) {
            FillBoth();
            const uint16_t zoom = Pick(zoomEdges, 1, 128);
            const uint16_t cx = Pick(centreEdges, 0, 255), cy = Pick(centreEdges, 0, 255);
            // Every failure in this scope is tagged with the arguments that produced it.
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " centre " << cx << "," << cy);
            Compare([&](Surface s, Surface d) { Reference::ZoomPage(s, d, zoom, cx, cy); },
                    [&](Surface s, Surface d) { ZoomPage(s, d, zoom, cx, cy); });
            // One Surface as both source and destination.
            Compare([&](Surface s, Surface) { Reference::ZoomPage(s, s, zoom, cx, cy); },
                    [&](Surface s, Surface) { ZoomPage(s, s, zoom, cx, cy); });
        }
    });
}

TEST_F(EffectsExactnessTest, RotozoomFamilyAndMirror) {
    ForEachLevel([&] {
        for (int i = 0; i < Cases; ++i) {
            FillBoth();
            const int16_t angle = Pick(AngleEdges, -32768, 32767);
            // The scale is drawn inline instead of through Pick, because Pick's integer draw would
            // give only whole-number scales.
            const double scale = std::uniform_int_distribution<int>(0, 1)(random) == 0
                                     ? ScaleEdges[std::uniform_int_distribution<size_t>(
                                           0, std::size(ScaleEdges) - 1)(random)]
                                     : std::uniform_real_distribution<double>(0.05, 4.0)(random);
            // The random centres reach well past the page on every side.
            const int16_t cx = Pick(CentreEdges, -400, 400), cy = Pick(CentreEdges, -300, 300);
            // The phase reuses the angle edges and the full int16_t range.
            const int16_t phase = Pick(AngleEdges, -32768, 32767);
            SCOPED_TRACE(testing::Message() << "angle " << angle << " scale " << scale << " centre "
                                            << cx << "," << cy << " phase " << phase);
            Compare([&](Surface s, Surface d) { Reference::RotoZoom(s, d, angle, scale, cx, cy); },
                    [&](Surface s, Surface d) { RotoZoom(s, d, angle, scale, cx, cy); });
            Compare([&](Surface s,
                        Surface d) { Reference::WavyRotoZoom(s, d, angle, scale, cx, cy, phase); },
                    [&](Surface s, Surface d) { WavyRotoZoom(s, d, angle, scale, cx, cy, phase); });
            Compare(
                [&](Surface s, Surface d) {
                    Reference::WavyRotoQuadrant(s, d, angle, scale, cx, cy, phase);
                },
                [&](Surface s, Surface d) { WavyRotoQuadrant(s, d, angle, scale, cx, cy, phase); });
            Compare(
                [&](Surface s, Surface d) { Reference::RotoMaskAdd(s, d, angle, scale, cx, cy); },
                [&](Surface s, Surface d) { RotoMaskAdd(s, d, angle, scale, cx, cy); });
            // The mirror works on the destination that RotoMaskAdd has just written.
            Compare([](Surface, Surface d) { Reference::MirrorQuadrants(d); },
                    [](Surface, Surface d) { MirrorQuadrants(d); });
            // One Surface as both source and destination.
            Compare([&](Surface s,
                        Surface) { Reference::WavyRotoZoom(s, s, angle, scale, cx, cy, phase); },
                    [&](Surface s, Surface) { WavyRotoZoom(s, s, angle, scale, cx, cy, phase); });
            // In-place RotoMaskAdd: the destination pixels it adds to are also the texels it
            // reads.
            Compare([&](Surface s, Surface) { Reference::RotoMaskAdd(s, s, angle, scale, cx, cy); },
                    [&](Surface s, Surface) { RotoMaskAdd(s, s, angle, scale, cx, cy); });
        }
    });
}

TEST_F(EffectsExactnessTest, RippleCopy) {
    // Edges around the multiples of 314 below 629, plus the top of the uint16_t range and its
    // midpoint.
    const uint16_t phaseEdges[] = {0, 1, 313, 314, 627, 628, 65535, 65534, 32768};
    ForEachLevel([&] {
        for (int i = 0; i < Cases; ++i) {
            FillBoth();
            const uint16_t phase = Pick(phaseEdges, 0, 65535);
            SCOPED_TRACE(testing::Message() << "phase " << phase);
            Compare([&](Surface s, Surface d) { Reference::RippleCopy(phase, s, d); },
                    [&](Surface s, Surface d) { RippleCopy(phase, s, d); });
            // In-place ripple: the shifted reads come from rows the copy is writing.
            Compare([&](Surface s, Surface) { Reference::RippleCopy(phase, s, s); },
                    [&](Surface s, Surface) { RippleCopy(phase, s, s); });
        }
    });
}
