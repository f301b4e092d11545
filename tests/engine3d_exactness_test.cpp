// The fast triangle fillers and object renderer against their plain versions: the same bytes,
// the whole 64 KiB block included, on random triangles (on the screen, degenerate, partly or
// wholly off it, with wild coordinates) and on objects turned to every angle in every mode,
// under every vector tier this machine has.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "base/tables.h"
#include "engine3d/exact_division.h"
#include "engine3d/object3d.h"
#include "engine3d/reference/reference_engine3d.h"
#include "engine3d/renderer.h"
#include "engine3d/transform.h"
#include "engine3d/triangles.h"
#include "tests/object3d_bytes.h"
#include "tests/support/exactness.h"

using namespace Exactness;

namespace {

// Each test gets a fresh fixture: SetUp points the global LineBuffer at this fixture's array and
// saves Page3, and TearDown puts both back and resets the ShadingMode, FaceFraction and
// SkipLastFace globals that ObjectsInEveryMode changes, so later tests start from their defaults.
struct Engine3dExactnessTest : ::testing::Test {
    // A fixed seed, and a new fixture for each test, so every test draws the same sequence on
    // every run and a failure can be replayed.
    std::mt19937 random{77031};
    // Each pair keeps a plain and a fast copy: the reference code draws into or reads from the
    // plain one, the fast code the fast one, and the two targets are compared byte for byte.
    PagePair target, texture, environment;
    std::array<uint8_t, LineBufferBytes> line{};
    uint8_t* savedLine = nullptr;
    Surface savedPage3{};

    void SetUp() override {
        BuildObjTables();
        // The old pointer is saved before LineBuffer is overwritten, or TearDown could not restore
        // it.
        savedLine = LineBuffer;
        // ObjectsInEveryMode points Page3 at the environment pages, so it is saved here and
        // restored in TearDown.
        savedPage3 = Page3;
        LineBuffer = line.data();
    }
    void TearDown() override {
        LineBuffer = savedLine;
        Page3 = savedPage3;
        ShadingMode = 0;
        FaceFraction = 1.0;
        SkipLastFace = false;
    }
    // Both ends are included, as std::uniform_int_distribution takes a closed range: Uniform(0, 1)
    // gives 0 or 1.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // A fresh target; the pictures read are filled once.
    void FillPages() {
        // The target gets a new fill on every call, so each draw starts on a fresh background. The
        // texture and environment are filled only the first time and then stay the same for the
        // rest of the test, under every level.
        target.Fill(static_cast<Fill>(Uniform(0, static_cast<int>(Fill::Count) - 1)), random);
        if (!picturesFilled) {
            texture.Fill(Fill::Noise, random);
            environment.Fill(Fill::Noise, random);
            picturesFilled = true;
        }
    }
    // Lives in the fixture, so the pictures are filled once per test.
    bool picturesFilled = false;
    // A 16-bit value, now and then from anywhere in the range, otherwise within a few screens.
    int16_t Wild() {
        // One draw in ten takes any int16 value; the rest fall in -1000..1400, a few screen widths
        // either side of columns 0..319.
        return static_cast<int16_t>(Uniform(0, 9) == 0 ? Uniform(-32768, 32767)
                                                       : Uniform(-1000, 1400));
    }
    // A corner: mostly on the screen's columns and near its rows; sometimes on an edge of the
    // screen, sometimes off it.
    std::array<int16_t, 2> Corner() {
        // Case 0 (one in ten) is wild on both axes. Case 1 is one of the four screen corners, (0
        // or 319, 0 or 199). Case 2 keeps the column on screen with a row in -400..600. The other
        // seven in ten keep the column on screen and the row within 20 of it.
        switch (Uniform(0, 9)) {
        case 0:
            return {Wild(), Wild()};
        case 1:
            return {static_cast<int16_t>(Uniform(0, 1) * 319),
                    static_cast<int16_t>(Uniform(0, 1) * 199)};
        case 2:
            return {static_cast<int16_t>(Uniform(0, 319)),
                    static_cast<int16_t>(Uniform(-400, 600))};
        default:
            return {static_cast<int16_t>(Uniform(0, 319)), static_cast<int16_t>(Uniform(-20, 220))};
        }
    }
    // Texture coordinates: inside the picture, or anywhere.
    int16_t Coordinate(int high) {
        // Callers pass 319 for u and 199 for v. One draw in ten is Wild() instead, so coordinates
        // far outside the picture are also tried.
        return Uniform(0, 9) == 0 ? Wild() : static_cast<int16_t>(Uniform(0, high));
    }
    ::testing::AssertionResult SamePages() const {
        // The pages must match, and the fast path must also leave no row of the shared SpanTable
        // marked Set, so the next call starts from an empty table.
        const auto result = SameBytes(*target.Plain, *target.Fast);
        if (!result) return result;
        for (const SpanRow& row : SpanTable)
            if (row.Set)
                return ::testing::AssertionFailure() << "the shared span table is not empty";
        return ::testing::AssertionSuccess();
    }
};

// A triangle's six corners, texture coordinates and colours.
struct Triangle {
    // Corner k is at (P[2k], P[2k+1]) with texture coordinate (T[2k], T[2k+1]) and colour C[k].
    // The flat filler uses only C[0].
    std::array<int16_t, 6> P{};
    std::array<int16_t, 6> T{};
    std::array<uint8_t, 3> C{};
};

} // namespace

// Every divisor 1..1100, 400 random ones in 1025..65535, and 65535 itself are tried. For each one,
// TruncDiv must give C++'s truncating a / n for a and -a, and TruncDiv16 must do the same within
// int16.
TEST(ExactDivision, MatchesHardwareDivision) {
    // The divisors the tables hold and those computed, at the numerators on either side of
    // every multiple (where a rounding error would show), up to the largest the fillers form.
    std::mt19937 random{5};
    std::vector<uint32_t> divisors;
    for (uint32_t n = 1; n <= 1100; ++n)
        divisors.push_back(n);
    for (int i = 0; i < 400; ++i)
        divisors.push_back(std::uniform_int_distribution<uint32_t>(1025, 65535)(random));
    divisors.push_back(65535);
    for (uint32_t n : divisors) {
        const Divisor d = DivisorOf(n);
        const auto in = static_cast<int32_t>(n);
        for (int32_t base : {0, 1, 2, 127, 32768 / in, 65535 / in, (1 << 26) / in}) {
            for (int32_t a : {base * in - 1, base * in, base * in + 1, base * in + in - 1}) {
                // Skips numerators above the largest the fillers form. For n = 1, base is 1 << 26,
                // and the largest a tried is 1 << 26, which is still inside the limit.
                if (a > (1 << 26) + 65535) continue;
                ASSERT_EQ(TruncDiv(a, d), a / in) << a << " / " << n;
                ASSERT_EQ(TruncDiv(-a, d), -a / in) << -a << " / " << n;
                if (a <= 32767) {
                    ASSERT_EQ(TruncDiv16(static_cast<int16_t>(a), d), a / in) << a << " / " << n;
                    // -a - 1 reaches -32768 when a = 32767, the bottom of the int16 range, which
                    // -a alone would miss. When a = -1 it checks 0.
                    ASSERT_EQ(TruncDiv16(static_cast<int16_t>(-a - 1), d), (-a - 1) / in)
                        << -a - 1 << " / " << n;
                }
            }
        }
    }
}

// Under each level, 600 triangles are drawn with all four fillers. The target is not refilled
// between fillers, so each one draws over the last one's result on both pages and the comparisons
// check the accumulated bytes.
TEST_F(Engine3dExactnessTest, Triangles) {
    ForEachLevel([&] {
        for (int i = 0; i < 600; ++i) {
            FillPages();
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                const auto corner = Corner();
                t.P[2 * k] = corner[0];
                t.P[2 * k + 1] = corner[1];
                t.T[2 * k] = Coordinate(319);
                t.T[2 * k + 1] = Coordinate(199);
                t.C[k] = static_cast<uint8_t>(Uniform(0, 255));
            }
            // Degenerate ones: two or three corners in one place, or on one row. Small ones, as
            // an object's faces are: the other corners a few pixels from the first, which may
            // lie on or beside the screen's edges.
            switch (Uniform(0, 7)) {
            case 0:
                t.P[2] = t.P[0], t.P[3] = t.P[1];
                break;
            case 1:
                t.P[2] = t.P[4] = t.P[0], t.P[3] = t.P[5] = t.P[1];
                break;
            case 2:
                t.P[3] = t.P[5] = t.P[1];
                break;
            case 3:
            case 4:
                for (int k = 1; k < 3; ++k) {
                    // The sum is cast back to int16, so it wraps near the ends of the range: 32760
                    // + 12 becomes -32764.
                    t.P[2 * k] = static_cast<int16_t>(t.P[0] + Uniform(-12, 12));
                    t.P[2 * k + 1] = static_cast<int16_t>(t.P[1] + Uniform(-12, 12));
                }
                break;
            default:
                break;
            }
            // The offset goes only to the plain texture fillers; the additive ones take none.
            const auto offset = static_cast<uint8_t>(Uniform(0, 255));
            const auto& p = t.P;
            const auto& c = t.T;
            // The trace prints the corners and texture coordinates with any failure. The colours
            // and the offset are not included.
            SCOPED_TRACE(testing::Message()
                         << "triangle " << p[0] << "," << p[1] << " " << p[2] << "," << p[3] << " "
                         << p[4] << "," << p[5] << " texture " << c[0] << "," << c[1] << " " << c[2]
                         << "," << c[3] << " " << c[4] << "," << c[5]);

            // The reference draws first, then the fast filler, then the pages are compared. ASSERT
            // returns from the lambda at the first mismatch.
            Reference::FlatTriangle(p[0], p[1], p[2], p[3], p[4], p[5], t.C[0], target.PlainPage());
            FlatTriangle(p[0], p[1], p[2], p[3], p[4], p[5], t.C[0], target.FastPage());
            ASSERT_TRUE(SamePages()) << "flat";
            Reference::GouraudTriangle(p[0], p[1], p[2], p[3], p[4], p[5], t.C[0], t.C[1], t.C[2],
                                       target.PlainPage());
            GouraudTriangle(p[0], p[1], p[2], p[3], p[4], p[5], t.C[0], t.C[1], t.C[2],
                            target.FastPage());
            ASSERT_TRUE(SamePages()) << "Gouraud";
            Reference::TextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2], c[3],
                                       c[4], c[5], target.PlainPage(), texture.PlainPage(), offset);
            TextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2], c[3], c[4], c[5],
                            target.FastPage(), texture.FastPage(), offset);
            ASSERT_TRUE(SamePages()) << "texture";
            Reference::AddTextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2],
                                          c[3], c[4], c[5], target.PlainPage(),
                                          texture.PlainPage());
            AddTextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2], c[3], c[4],
                               c[5], target.FastPage(), texture.FastPage());
            ASSERT_TRUE(SamePages()) << "additive texture";
        }
    });
}

// Rows that run past column 319 into the next screen row: where two rows share a pixel, the
// later row's texel stays, whatever order the rows are formed in.
TEST_F(Engine3dExactnessTest, RowsRunningIntoTheNextRow) {
    struct Case {
        const char* What;
        std::array<int16_t, 6> P;
    };
    // In the first case, row 50 runs from 100 to 419, ending at offset 50*320 + 419 = 16419 =
    // 51*320 + 99. That covers columns 0..99 of row 51, where corner (60, 51) lies.
    const Case cases[] = {
        {"a 320-pixel row over the next row's short one", {100, 50, 419, 50, 60, 51}},
        {"a one-point row at column 319 over the next row's start", {319, 80, 0, 81, 5, 81}},
    };
    ForEachLevel([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            FillPages();
            const auto& p = c.P;
            // The texture coordinates (10,20), (200,30), (40,150) and offset 7 are fixed, so only
            // the overlap of the rows varies between cases.
            Reference::TextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], 10, 20, 200, 30, 40, 150,
                                       target.PlainPage(), texture.PlainPage(), 7);
            TextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], 10, 20, 200, 30, 40, 150,
                            target.FastPage(), texture.FastPage(), 7);
            ASSERT_TRUE(SamePages()) << "texture";
            Reference::AddTextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], 10, 20, 200, 30, 40,
                                          150, target.PlainPage(), texture.PlainPage());
            AddTextureTriangle(p[0], p[1], p[2], p[3], p[4], p[5], 10, 20, 200, 30, 40, 150,
                               target.FastPage(), texture.FastPage());
            ASSERT_TRUE(SamePages()) << "additive texture";
        }
    });
}

TEST_F(Engine3dExactnessTest, Spans) {
    ForEachLevel([&] {
        for (int i = 0; i < 300; ++i) {
            FillPages();
            // One x1 in five is wild. One x2 in four equals x1, a one-pixel span; the others land
            // anywhere on screen, left of x1 as well as right of it. One y in ten is wild.
            const auto x1 = static_cast<int16_t>(Uniform(0, 4) == 0 ? Wild() : Uniform(0, 319));
            const auto x2 = static_cast<int16_t>(Uniform(0, 3) == 0 ? x1 : Uniform(0, 319));
            const auto y = static_cast<int16_t>(Uniform(0, 9) == 0 ? Wild() : Uniform(0, 199));
            const int16_t ul = Coordinate(319), vl = Coordinate(199), ur = Coordinate(319),
                          vr = Coordinate(199);
            const auto ca = static_cast<uint8_t>(Uniform(0, 255));
            // The three span kinds draw over the same row of one fill, so each comparison also
            // covers what the earlier spans left there.
            const auto cb = static_cast<uint8_t>(Uniform(0, 255));
            const auto offset = static_cast<uint8_t>(Uniform(0, 255));
            SCOPED_TRACE(testing::Message() << "span " << x1 << ".." << x2 << " row " << y);
            Reference::GouraudSpan(x1, x2, y, ca, cb, target.PlainPage());
            GouraudSpan(x1, x2, y, ca, cb, target.FastPage());
            ASSERT_TRUE(SamePages()) << "Gouraud";
            Reference::TextureSpan(x1, x2, y, ul, vl, ur, vr, target.PlainPage(),
                                   texture.PlainPage(), offset);
            TextureSpan(x1, x2, y, ul, vl, ur, vr, target.FastPage(), texture.FastPage(), offset);
            ASSERT_TRUE(SamePages()) << "texture";
            Reference::AddTextureSpan(x1, x2, y, ul, vl, ur, vr, target.PlainPage(),
                                      texture.PlainPage());
            AddTextureSpan(x1, x2, y, ul, vl, ur, vr, target.FastPage(), texture.FastPage());
            ASSERT_TRUE(SamePages()) << "additive texture";
        }
    });
}

TEST_F(Engine3dExactnessTest, Rotations) {
    // Points anywhere in 16 bits (the products wrap as they do one by one), in numbers that
    // leave every remainder of a vector's 32 points, at angles across the whole range.
    ForEachLevel([&] {
        for (int i = 0; i < 60; ++i) {
            // Counts run from 0, so an empty object is tried too, and up to 100.
            const auto count = static_cast<size_t>(Uniform(0, 100));
            Object3D plain;
            for (size_t k = 0; k < count; ++k) {
                const auto coordinate = [&] {
                    return static_cast<int16_t>(Uniform(0, 3) == 0 ? Uniform(-32768, 32767)
                                                                   : Uniform(-90, 90));
                };
                plain.Vertices.push_back({coordinate(), coordinate(), coordinate()});
                plain.Normals.push_back({coordinate(), coordinate(), coordinate()});
            }
            // Both outputs start from the same non-zero contents. An entry that one side writes
            // and the other skips therefore shows up as a difference.
            plain.Rotated.assign(count, VertexRec{1, 2, 3});
            plain.EnvCoords.assign(count, VertexRec{4, 5, 6});
            plain.AngleX = static_cast<int16_t>(Uniform(-628, 32139));
            plain.AngleY = static_cast<int16_t>(Uniform(-628, 32139));
            plain.AngleZ = static_cast<int16_t>(Uniform(-628, 32139));
            // The copy is taken before either rotation, so both sides start from identical
            // vertices, normals and angles.
            Object3D fast = plain;
            Reference::RotateVertices(plain);
            Reference::RotateNormals(plain);
            RotateVertices(fast);
            RotateNormals(fast);
            // The four-iterator std::equal also returns false when the lengths differ.
            const auto same = [](const std::vector<VertexRec>& a, const std::vector<VertexRec>& b) {
                return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                  [](const VertexRec& p, const VertexRec& q) {
                                      return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
                                  });
            };
            ASSERT_TRUE(same(plain.Rotated, fast.Rotated)) << count << " points";
            ASSERT_TRUE(same(plain.EnvCoords, fast.EnvCoords)) << count << " points";
            // Whether or not the rotations change the angles, both sides must leave them the same.
            ASSERT_EQ(plain.AngleX, fast.AngleX);
            ASSERT_EQ(plain.AngleY, fast.AngleY);
            ASSERT_EQ(plain.AngleZ, fast.AngleZ);
        }
    });
}

TEST_F(Engine3dExactnessTest, ObjectsInEveryMode) {
    // Both objects are loaded once and kept across all iterations and levels. Whatever either
    // renderer leaves in its object carries into the next draw, so the two must stay alike over
    // the whole run.
    Object3D plain, fast;
    for (Object3D* obj : {&plain, &fast}) {
        obj->FileName = "torus.o3d";
        obj->Scale = 256;
        LoadObjectBytes(*obj, TorusBytes(55, 25, 25, 20));
    }
    ForEachLevel([&] {
        for (int i = 0; i < 60; ++i) {
            FillPages();
            const uint8_t modes[] = {0, 1, 2, 3, 8, 5};
            // Each iteration picks one of the six listed modes.
            ShadingMode = modes[Uniform(0, 5)];
            // One iteration in four draws only a fraction of the faces, from 0.00 to 1.00 in steps
            // of 0.01. SkipLastFace is on half the time.
            FaceFraction = Uniform(0, 3) == 0 ? Uniform(0, 100) / 100.0 : 1.0;
            SkipLastFace = Uniform(0, 1) == 1;
            for (Object3D* obj : {&plain, &fast}) {
                obj->AngleX = static_cast<int16_t>(Uniform(-628, 32139));
                obj->AngleY = static_cast<int16_t>(Uniform(-628, 32139));
                obj->AngleZ = static_cast<int16_t>(Uniform(-628, 32139));
            }
            // The same angles for both, and a centre that keeps the columns on the screen while
            // the rows may leave it.
            fast.AngleX = plain.AngleX, fast.AngleY = plain.AngleY, fast.AngleZ = plain.AngleZ;
            // CentreX in 80..240 and CentreY in -100..300.
            plain.CentreX = fast.CentreX = static_cast<int16_t>(Uniform(80, 240));
            plain.CentreY = fast.CentreY = static_cast<int16_t>(Uniform(-100, 300));
            SCOPED_TRACE(testing::Message()
                         << "mode " << int{ShadingMode} << " angles " << plain.AngleX << ","
                         << plain.AngleY << "," << plain.AngleZ << " centre " << plain.CentreX
                         << "," << plain.CentreY);
            // Each renderer reads the environment from its own side of the pair through Page3, so
            // Page3 is switched before each draw.
            Page3 = environment.PlainPage();
            Reference::DrawObject(plain, target.PlainPage(), texture.PlainPage());
            Page3 = environment.FastPage();
            DrawObject(fast, target.FastPage(), texture.FastPage());
            ASSERT_TRUE(SamePages());
        }
    });
}
