// The object renderer: which faces are drawn, and how each shading mode fills them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/tables.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "engine3d/transform.h"
#include "engine3d/triangles.h"
#include "object3d_bytes.h"

namespace {

// Points the globals LineBuffer and Page3 at the fixture's own buffers, and sets ShadingMode 0,
// FaceFraction 1.0 and SkipLastFace false in both SetUp and TearDown. Each test therefore starts
// flat, drawing every face, and passes none of its settings on to the next. Page3 is backed by
// environment_, the page that mode 3 adds over the texture.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before every test, so the tables are built before any DrawObject call.
        BuildObjTables();
        // The old pointers are kept so that TearDown can put back whatever was installed before
        // the test.
        savedLine_ = LineBuffer;
        savedPage3_ = Page3;
        LineBuffer = line_.data();
        Page3 = Surface{environment_->data()};
        ShadingMode = 0;
        FaceFraction = 1.0;
        SkipLastFace = false;
    }
    void TearDown() override {
        LineBuffer = savedLine_;
        Page3 = savedPage3_;
        ShadingMode = 0;
        FaceFraction = 1.0;
        SkipLastFace = false;
    }

    Surface Target() { return Surface{target_->data()}; }
    Surface Texture() { return Surface{texture_->data()}; }
    // Rows are 320 bytes long: pixel (161, 101) is byte 101 * 320 + 161 = 32481.
    uint8_t Pixel(int x, int y) { return (*target_)[static_cast<size_t>(y * 320 + x)]; }

    // Fills the visible bytes of a block with a fixed pseudo-random pattern.
    static void Noise(SurfaceBlock& block, uint32_t seed) {
        for (uint32_t i = 0; i < PageBytes; ++i) {
            // A linear congruential step whose top byte becomes the pixel. The same seed always
            // gives the same bytes, which lets a test fill two blocks identically. Only the first
            // PageBytes bytes are written.
            seed = seed * 1664525u + 1013904223u;
            block[i] = static_cast<uint8_t>(seed >> 24);
        }
    }

    // make_unique value-initialises the blocks, so every byte starts at 0, including the bytes
    // past PageBytes that the bounds test checks.
    std::unique_ptr<SurfaceBlock> target_ = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> texture_ = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> environment_ = std::make_unique<SurfaceBlock>();
    std::array<uint8_t, LineBufferBytes> line_{};
    uint8_t* savedLine_ = nullptr;
    Surface savedPage3_{};
};

// The centre is set after loading, so the tests can place a vertex on the page at its Rotated
// coordinates plus (160, 100), whatever the loader left there.
Object3D Loaded(const std::vector<uint8_t>& bytes) {
    Object3D obj;
    obj.FileName = "test.o3d";
    obj.Scale = 256;
    LoadObjectBytes(obj, bytes);
    obj.CentreX = 160;
    obj.CentreY = 100;
    return obj;
}

// Small separate triangles on a grid, each clockwise (drawn) unless listed in Reversed.
std::vector<uint8_t> GridBytes(int count, const std::vector<int>& reversed = {},
                               int extraIndexWords = 0) {
    std::vector<Point3> v;
    std::vector<Tri> f;
    for (int k = 0; k < count; ++k) {
        // Eleven faces to a row, 15 apart across and 20 down, starting at (-80, -60). Face 12 has
        // its right-angle corner at (-65, -40), with legs of 10 along +x and +y.
        const int x = -80 + (k % 11) * 15, y = -60 + (k / 11) * 20;
        const int base = static_cast<int>(v.size());
        v.push_back({x, y, 0});
        v.push_back({x + 10, y, 0});
        v.push_back({x, y + 10, 0});
        const bool back = std::find(reversed.begin(), reversed.end(), k) != reversed.end();
        // Swapping the last two corners reverses the winding, so the face turns away from the
        // viewer.
        f.push_back(back ? Tri{base, base + 2, base + 1} : Tri{base, base + 1, base + 2});
    }
    std::vector<uint8_t> bytes = ObjectBytes(v, f);
    const int indexCount = count * 3 + extraIndexWords;
    // Bytes 2 and 3 hold the index count, low byte first. With 33 faces and one extra word the
    // count is 100, so the bytes become 100 and 0. The zero words appended keep the file as long
    // as that count says.
    bytes[2] = static_cast<uint8_t>(indexCount & 0xFF);
    bytes[3] = static_cast<uint8_t>(indexCount >> 8);
    bytes.resize(bytes.size() + 2 * extraIndexWords, 0);
    return bytes;
}

// A pixel well inside grid face K (two pixels in from its right-angle corner).
std::pair<int, int> InsideFace(const Object3D& obj, int k) {
    // Vertex 3k is the right-angle corner, pushed first for face k. Two pixels along both legs
    // lies inside the face as long as the legs still run along +x and +y.
    const VertexRec& corner = obj.Rotated[static_cast<size_t>(3 * k)];
    return {corner.X + obj.CentreX + 2, corner.Y + obj.CentreY + 2};
}

// How far point (x, y) lies inside triangle (a, b, c) of the page (negative: outside).
double Inside(double x, double y, const double a[2], const double b[2], const double c[2]) {
    const double* p[3] = {a, b, c};
    // Each d is the signed distance to one edge, and flipping it by the sign of the area makes
    // inside positive for either winding. The least d is then the distance to the nearest edge.
    // For (0, 0), (10, 0), (0, 10) and the point (2, 2), the distances are 2, 4.24 and 2, giving
    // 2.
    const double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    double least = 1e9;
    for (int e = 0; e < 3; ++e) {
        const double* s = p[e];
        const double* t = p[(e + 1) % 3];
        const double length = std::hypot(t[0] - s[0], t[1] - s[1]);
        // An edge of zero length counts as far outside, so a degenerate face owns no pixel.
        if (length == 0) return -1e9;
        double d = ((t[0] - s[0]) * (y - s[1]) - (t[1] - s[1]) * (x - s[0])) / length;
        if (area < 0) d = -d;
        least = std::min(least, d);
    }
    return least;
}

} // namespace

TEST_F(RendererTest, FaceCountRoundsFractionAndSkipsLastFace) {
    struct Case {
        int faces;
        double fraction;
        bool skip;
        int expected;
    };
    // The count is rounded to the nearest face: 33 x 0.5 = 16.5 gives 17, and 10 x 0.24 = 2.4
    // gives 2. The skip then takes one off, nothing left gives -1, and the cap to the face count
    // comes last: 10 x 1.5 = 15, less one is 14, capped to 10.
    const Case cases[] = {
        {33, 1.0, false, 33}, {33, 1.0, true, 32},  {33, 0.5, false, 17}, {33, 0.5, true, 16},
        {10, 0.25, false, 3}, {10, 0.24, false, 2}, {33, 0.0, true, -1},  {0, 1.0, true, -1},
        {10, 1.5, false, 10}, {10, 1.5, true, 10}, // no faces past the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.faces << " x " << c.fraction << " skip " << c.skip);
        FaceFraction = c.fraction;
        SkipLastFace = c.skip;
        EXPECT_EQ(DrawnFaceCount(c.faces), c.expected);
    }
}

TEST_F(RendererTest, FaceFractionDrawsTheFirstFacesOfTheFile) {
    // Index count 100: 33 faces, the word left over is ignored.
    Object3D obj = Loaded(GridBytes(33, {}, 1));
    ASSERT_EQ(obj.Faces.size(), 33u);
    struct Case {
        double fraction;
        bool skip;
        int drawn;
    };
    for (const Case& c :
         {Case{1.0, false, 33}, Case{0.5, false, 17}, Case{0.5, true, 16}, Case{0.0, true, 0}}) {
        target_->fill(0);
        FaceFraction = c.fraction;
        SkipLastFace = c.skip;
        DrawObject(obj, Target(), Texture());
        for (int k = 0; k < 33; ++k) {
            const auto [x, y] = InsideFace(obj, k);
            // Faces 0 up to drawn - 1 are lit and the rest stay 0, so the fraction takes faces
            // from the start of the file. The -1 for 0.0 with a skip draws nothing.
            EXPECT_EQ(Pixel(x, y) != 0, k < c.drawn) << "face " << k << " at " << c.fraction;
        }
    }
}

TEST_F(RendererTest, FlatModeColoursFaceFromFirstVertexOnly) {
    Object3D obj = Loaded(ObjectBytes({{0, 0, 0}, {40, 0, 0}, {0, 40, 0}}, {{0, 1, 2}}));
    // The first vertex faces the viewer (environment x 160, colour 104); the others do not.
    obj.Normals[1] = VertexRec{40, 0, 40};
    // Only vertices 1 and 2 get normals that turn away. One colour over the whole face therefore
    // shows that flat mode looks at vertex A alone.
    obj.Normals[2] = VertexRec{-40, 10, 30};
    target_->fill(0);
    DrawObject(obj, Target(), Texture());
    EXPECT_EQ(obj.EnvCoords[0].X, 160);
    int filled = 0;
    for (uint32_t i = 0; i < PageBytes; ++i) {
        if ((*target_)[i] == 0) continue;
        ++filled;
        ASSERT_EQ((*target_)[i], 104) << "at " << i;
    }
    // The face is a right triangle with legs of 40, about 800 pixels. More than 600 filled pixels
    // means the whole face was drawn, not just a few edge pixels.
    EXPECT_GT(filled, 600);

    // Gouraud shades towards each vertex's own colour: 64 + x / 4 of its environment x.
    ShadingMode = 1;
    target_->fill(0);
    DrawObject(obj, Target(), Texture());
    const int colour1 = 64 + obj.EnvCoords[1].X / 4, colour2 = 64 + obj.EnvCoords[2].X / 4;
    ASSERT_NE(colour1, colour2);
    // Three pixels in from each corner, the colour must be near that corner's own colour, which
    // holds only if the shade is interpolated between the corners.
    EXPECT_NEAR(Pixel(160 + 1, 100 + 1), 104, 2);
    EXPECT_NEAR(Pixel(160 + obj.Rotated[1].X - 3, 100 + 1), colour1, 3);
    EXPECT_NEAR(Pixel(160 + 1, 100 + obj.Rotated[2].Y - 3), colour2, 3);
}

TEST_F(RendererTest, BankModeFollowsPlaceInFileNotVisibleFaces) {
    // With texture 5 everywhere, 69 is 5 plus an offset of 64. The offset is 64 when (i + 1) / 2
    // is odd for the face's index i in the file: i = 1 and 2 give 1, i = 3 and 4 give 2, i = 5
    // gives 3. Face 0 is turned away but still counts.
    Object3D obj = Loaded(GridBytes(6, {0}));
    texture_->fill(5);
    ShadingMode = 8;
    target_->fill(0);
    DrawObject(obj, Target(), Texture());
    const int expected[6] = {0, 69, 69, 5, 5, 69}; // face 1 faces away
    for (int k = 0; k < 6; ++k) {
        const auto [x, y] = InsideFace(obj, k);
        EXPECT_EQ(Pixel(x, y), expected[k]) << "face " << k + 1;
    }
}

TEST_F(RendererTest, NothingDrawnStillTurnsTheObject) {
    Object3D obj = Loaded(ObjectBytes({{0, 0, 0}, {40, 0, 0}, {0, 40, 0}, {0, 0, 0}},
                                      {{0, 1, 2}, {0, 1, 3}})); // the second lies on a line
    // Noise rather than zeros, so an unchanged page proves that no byte was written at all.
    Noise(*target_, 1);
    Noise(*texture_, 2);
    const SurfaceBlock before = *target_;
    struct Case {
        uint8_t mode;
        double fraction;
        bool skip;
        bool unseen = false; // a run that draws nothing, as a seek's unseen scenes
    };
    // Modes 5, 4 and 255 draw no face. Fraction 0.0 leaves no face (0, or -1 with the skip). Modes
    // 3 and 8 run with SkipPageDrawing. In every case the angles, rotated points and environment
    // coordinates must still be worked out.
    for (const Case& c :
         {Case{5, 1.0, false}, Case{4, 1.0, false}, Case{255, 1.0, false}, Case{2, 0.0, true},
          Case{0, 0.0, false}, Case{3, 1.0, false, true}, Case{8, 1.0, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ShadingMode = c.mode;
        FaceFraction = c.fraction;
        SkipLastFace = c.skip;
        SkipPageDrawing = c.unseen;
        obj.AngleX = -64;
        obj.AngleY = 0;
        obj.AngleZ = 157 + 628;
        // Cleared before each draw, so the checks below pass only on values that this draw
        // computed.
        std::fill(obj.Rotated.begin(), obj.Rotated.end(), VertexRec{});
        std::fill(obj.EnvCoords.begin(), obj.EnvCoords.end(), VertexRec{});
        DrawObject(obj, Target(), Texture());
        // Angles wrap into 0 to 627: -64 + 628 = 564, and 157 + 628 = 785 comes back to 157. Since
        // 157 is a quarter of 628, the z turn takes +x round to +y.
        EXPECT_EQ(obj.AngleX, 564);
        EXPECT_EQ(obj.AngleZ, 157);
        EXPECT_GT(obj.Rotated[1].Y, 30); // turned about z: +x went towards +y
        // Vertex 0's normal (0, 0, 29) tips to y 17 about x, then to x -17 about z.
        EXPECT_EQ(obj.EnvCoords[0].X, 143);
        EXPECT_EQ(obj.EnvCoords[0].Y, 100);
        EXPECT_TRUE(*target_ == before);
    }
    // SetUp and TearDown do not touch SkipPageDrawing, so it is turned off here, before the last
    // draw and before later tests.
    SkipPageDrawing = false;
    // A face whose corners lie on one line is not drawn.
    ShadingMode = 0;
    FaceFraction = 1.0;
    SkipLastFace = false;
    // (20, 0, 0) lies between the other two corners, so the face has no area and the page must
    // still equal the noise.
    Object3D line = Loaded(ObjectBytes({{0, 0, 0}, {40, 0, 0}, {20, 0, 0}}, {{0, 1, 2}}));
    DrawObject(line, Target(), Texture());
    EXPECT_TRUE(*target_ == before);
}

TEST_F(RendererTest, ClosedCubeCoversItsSilhouetteWithItsFrontFaces) {
    const int angles[][3] = {{0, 0, 0},     {50, 80, 0},    {100, 200, 300},
                             {314, 0, 157}, {600, 420, 77}, {-300, 1000, 5}};
    for (const auto& a : angles) {
        SCOPED_TRACE(::testing::Message() << a[0] << "," << a[1] << "," << a[2]);
        Object3D cube = Loaded(CubeBytes(40));
        cube.AngleX = static_cast<int16_t>(a[0]);
        cube.AngleY = static_cast<int16_t>(a[1]);
        cube.AngleZ = static_cast<int16_t>(a[2]);
        target_->fill(0);
        DrawObject(cube, Target(), Texture());

        struct Face {
            double p[3][2];
            bool front;
            uint8_t colour;
        };
        std::vector<Face> faces;
        for (const FaceRec& f : cube.Faces) {
            Face face{};
            const uint16_t corner[3] = {f.A, f.B, f.C};
            for (int k = 0; k < 3; ++k) {
                face.p[k][0] = cube.Rotated[corner[k]].X + 160;
                face.p[k][1] = cube.Rotated[corner[k]].Y + 100;
            }
            const double turn = (face.p[1][0] - face.p[0][0]) * (face.p[2][1] - face.p[0][1]) -
                                (face.p[1][1] - face.p[0][1]) * (face.p[2][0] - face.p[0][0]);
            face.front = turn > 0;
            // The flat colour comes from the face's first vertex, as in flat mode.
            face.colour = static_cast<uint8_t>(64 + cube.EnvCoords[f.A].X / 4);
            faces.push_back(face);
        }
        int checked = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                double best = -1e9, anyFace = -1e9;
                const Face* owner = nullptr;
                for (const Face& f : faces) {
                    const double d = Inside(x, y, f.p[0], f.p[1], f.p[2]);
                    anyFace = std::max(anyFace, d);
                    if (f.front && d > best) {
                        best = d;
                        owner = &f;
                    }
                }
                // Pixels at least 1.5 outside every face must stay 0, and pixels at least 1.5
                // inside a front face must have that face's colour. Pixels nearer an edge, where
                // rounding decides, go unchecked. The front faces of a closed convex cube never
                // overlap on the page, so the face a pixel lies deepest inside owns it.
                if (anyFace <= -1.5) {
                    ASSERT_EQ(Pixel(x, y), 0) << "outside the silhouette at " << x << "," << y;
                } else if (best >= 1.5) {
                    ASSERT_EQ(Pixel(x, y), owner->colour) << "inside at " << x << "," << y;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 3000);
    }
}

TEST_F(RendererTest, TextureModesFillWithTheirFillersAndCoordinates) {
    Noise(*texture_, 11);
    Noise(*environment_, 12);
    // Each mode draws the cube once with DrawObject and once, face by face, with the fillers on an
    // identically seeded copy. Byte-for-byte equality shows which filler each mode uses and which
    // coordinates it passes. File order is kept, so on shared edges the same face is drawn last.
    for (uint8_t mode : {1, 2, 3, 8}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ShadingMode = mode;
        Object3D cube = Loaded(CubeBytes(35));
        cube.AngleX = 40;
        cube.AngleY = 95;
        cube.AngleZ = 20;
        cube.CentreX = 150;
        cube.CentreY = 90;
        SurfaceBlock& drawn = *target_;
        auto expected = std::make_unique<SurfaceBlock>();
        Noise(drawn, 13);
        Noise(*expected, 13);
        DrawObject(cube, Target(), Texture());

        const Surface reference{expected->data()};
        for (size_t i = 0; i < cube.Faces.size(); ++i) {
            const FaceRec& f = cube.Faces[i];
            const uint16_t c[3] = {f.A, f.B, f.C};
            int16_t x[3], y[3], u[3], v[3], tu[3], tv[3];
            uint8_t shade[3];
            for (int k = 0; k < 3; ++k) {
                x[k] = static_cast<int16_t>(cube.Rotated[c[k]].X + 150);
                y[k] = static_cast<int16_t>(cube.Rotated[c[k]].Y + 90);
                u[k] = cube.EnvCoords[c[k]].X;
                v[k] = cube.EnvCoords[c[k]].Y;
                tu[k] = static_cast<int16_t>(cube.Normals[c[k]].X + 160);
                tv[k] = static_cast<int16_t>(cube.Normals[c[k]].Y + 100);
                shade[k] = static_cast<uint8_t>(64 + u[k] / 4);
            }
            // Faces with an orientation of 0 or less are not drawn, so the reference skips them
            // too.
            if (FaceOrientation(x[0], y[0], x[1], y[1], x[2], y[2]) <= 0) continue;
            if (mode == 1)
                GouraudTriangle(x[0], y[0], x[1], y[1], x[2], y[2], shade[0], shade[1], shade[2],
                                reference);
            if (mode == 2 || mode == 8)
                TextureTriangle(x[0], y[0], x[1], y[1], x[2], y[2], u[0], v[0], u[1], v[1], u[2],
                                v[2], reference, Texture(), mode == 8 && (i + 1) / 2 % 2 ? 64 : 0);
            if (mode == 3) {
                TextureTriangle(x[0], y[0], x[1], y[1], x[2], y[2], tu[0], tv[0], tu[1], tv[1],
                                tu[2], tv[2], reference, Texture(), 0);
                // Mode 3 first draws the texture addressed by the normals moved by (160, 100),
                // then adds Page3 over it using the environment coordinates.
                AddTextureTriangle(x[0], y[0], x[1], y[1], x[2], y[2], u[0], v[0], u[1], v[1], u[2],
                                   v[2], reference, Page3);
            }
        }
        EXPECT_TRUE(drawn == *expected);
    }
}

TEST_F(RendererTest, ObjectsBeyondTheLimitsDrawInsideThePage) {
    // Coordinates far beyond 90 units, faces of every size, centres off the page: every
    // write stays inside the target's block and its bytes past the page stay 0.
    std::vector<Point3> v;
    std::vector<Tri> f;
    uint32_t seed = 7;
    // The top 16 bits minus 32768 span the whole int16 range. One seed drives the vertices, faces
    // and angles, so every run sees the same object.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 16) - 32768;
    };
    for (int i = 0; i < 60; ++i)
        v.push_back({next(), next(), next()});
    for (int i = 0; i < 200; ++i)
        f.push_back({(next() & 0x7FFF) % 60, (next() & 0x7FFF) % 60, (next() & 0x7FFF) % 60});
    Object3D wild = Loaded(ObjectBytes(v, f));
    Noise(*texture_, 3);
    Noise(*environment_, 4);
    const int centres[][2] = {{160, 100}, {0, 0}, {319, 199}, {-200, 300}, {32000, -32000}};
    for (uint8_t mode : {0, 1, 2, 3, 8}) {
        ShadingMode = mode;
        for (const auto& c : centres) {
            wild.CentreX = static_cast<int16_t>(c[0]);
            wild.CentreY = static_cast<int16_t>(c[1]);
            wild.AngleX = static_cast<int16_t>(next());
            wild.AngleY = static_cast<int16_t>(next());
            wild.AngleZ = static_cast<int16_t>(next());
            DrawObject(wild, Target(), Texture());
            // Whatever angle went in, DrawObject leaves it wrapped into 0 to 627.
            EXPECT_TRUE(wild.AngleX >= 0 && wild.AngleX < 628);
        }
    }
    // Nothing in this test writes past PageBytes, so a non-zero byte there could only come from
    // drawing. The any_of check shows that something was drawn at all.
    EXPECT_TRUE(std::all_of(target_->begin() + PageBytes, target_->end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::any_of(target_->begin(), target_->begin() + PageBytes,
                            [](uint8_t b) { return b != 0; }));
}
