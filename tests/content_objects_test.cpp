// The default objects read back from their files and checked against the engine's limits
// and the way their scenes look at them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/tables.h"
#include "content/objects/draw_order.h"
#include "content/objects/objects.h"
#include "engine3d/object3d.h"

namespace {

struct ObjectData {
    size_t FileSize = 0;
    int LastVertex = 0;
    int IndexCount = 0;
    std::vector<std::array<int, 3>> Raw;
    std::vector<std::array<int, 3>> Faces;
    std::vector<std::array<double, 3>> Loaded; // as the show loads them, in pixels
};

// Reads an .o3d file as the show does (little-endian words; coordinates scaled by
// (raw x Scale) mod 65536 as a signed word, shifted right by 8).
ObjectData ReadObject(const std::filesystem::path& path, int scale) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    auto word = [&](size_t at) {
        return at + 1 < bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0;
    };
    auto signedWord = [&](size_t at) { return int(int16_t(uint16_t(word(at)))); };
    ObjectData object;
    object.FileSize = bytes.size();
    object.LastVertex = signedWord(0);
    object.IndexCount = signedWord(2);
    size_t p = 4;
    for (int i = 0; i <= object.LastVertex; ++i, p += 6) {
        std::array<int, 3> raw{signedWord(p), signedWord(p + 2), signedWord(p + 4)};
        object.Raw.push_back(raw);
        std::array<double, 3> loaded{};
        for (int c = 0; c < 3; ++c)
            loaded[c] = int16_t(uint16_t(raw[c] * scale)) >> 8;
        object.Loaded.push_back(loaded);
    }
    for (int i = 0; i < object.IndexCount / 3; ++i, p += 6)
        object.Faces.push_back({word(p), word(p + 2), word(p + 4)});
    return object;
}

using Vec = std::array<double, 3>;
Vec Sub(Vec a, Vec b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec Cross(Vec a, Vec b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(Vec a, Vec b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Turns a point about x, then y, then z (radians), as the show turns its objects; screen x
// right, y down, z towards the viewer.
Vec Turn(Vec v, double ax, double ay, double az) {
    const double y1 = v[1] * std::cos(ax) - v[2] * std::sin(ax);
    const double z1 = v[1] * std::sin(ax) + v[2] * std::cos(ax);
    const double x1 = v[0] * std::cos(ay) + z1 * std::sin(ay);
    const double z2 = z1 * std::cos(ay) - v[0] * std::sin(ay);
    return {x1 * std::cos(az) - y1 * std::sin(az), x1 * std::sin(az) + y1 * std::cos(az), z2};
}

struct Extent {
    Vec Low{1e9, 1e9, 1e9}, High{-1e9, -1e9, -1e9};
    void Add(Vec v) {
        for (int c = 0; c < 3; ++c)
            Low[c] = std::min(Low[c], v[c]), High[c] = std::max(High[c], v[c]);
    }
    double Size(int c) const { return High[c] - Low[c]; }
};

struct Case {
    const char* File;
    int Scale;
    int RawLimit; // the largest file coordinate its scene allows
};
const Case Cases[] = {{"doe.o3d", 466, 49},
                      {"mask.o3d", 121, 190},
                      {"trox.o3d", 626, 36},
                      {"tablet.o3d", 326, 70},
                      {"knot.o3d", 70, 329}};

class ContentObjects : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() /
               ("trox_content_objects_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        content::WriteObjects(dir_);
        for (const Case& c : Cases)
            objects_[c.File] = ReadObject(dir_ / c.File, c.Scale);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    static const ObjectData& Get(const char* file) { return objects_.at(file); }
    static inline std::filesystem::path dir_;
    static inline std::map<std::string, ObjectData> objects_;
};

TEST_F(ContentObjects, FilesKeepTheEnginesLimits) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.File);
        const ObjectData& object = Get(c.File);
        ASSERT_GE(object.LastVertex, 0);
        EXPECT_LE(object.LastVertex, 10919);
        EXPECT_LE(object.IndexCount, 10919);
        EXPECT_EQ(object.IndexCount % 3, 0);
        EXPECT_EQ(object.FileSize,
                  4 + 6 * size_t(object.LastVertex + 1) + 2 * size_t(object.IndexCount));
        for (const auto& raw : object.Raw)
            for (int v : raw) {
                ASSERT_LE(std::abs(v * c.Scale), 23040);
                ASSERT_LE(std::abs(v), c.RawLimit);
            }
        // Within 90 pixels of the origin, so no turn overflows the 16-bit rotation.
        for (const auto& v : object.Loaded)
            ASSERT_LE(std::sqrt(Dot(v, v)), 90.0);
        std::vector<int> facesOfVertex(object.Raw.size());
        for (const auto& f : object.Faces) {
            for (int i : f)
                ASSERT_LE(i, object.LastVertex);
            ASSERT_TRUE(f[0] != f[1] && f[1] != f[2] && f[2] != f[0]);
            for (int i : f)
                ++facesOfVertex[size_t(i)];
        }
        EXPECT_LE(*std::max_element(facesOfVertex.begin(), facesOfVertex.end()), 255);
        EXPECT_EQ(std::count(facesOfVertex.begin(), facesOfVertex.end(), 0), 0)
            << "vertices used by no face";
    }
}

TEST_F(ContentObjects, MeshesAreClosedAndWoundOutwards) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.File);
        const ObjectData& object = Get(c.File);
        std::map<std::pair<int, int>, int> edges;
        for (const auto& f : object.Faces)
            for (int k = 0; k < 3; ++k)
                ++edges[{f[k], f[(k + 1) % 3]}];
        for (const auto& [edge, count] : edges) {
            ASSERT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
            ASSERT_EQ(edges.count({edge.second, edge.first}), 1u)
                << "edge " << edge.first << "-" << edge.second << " has no twin";
        }
        // Clockwise from the front on a y-down screen is a positive normal (b - a) x (c - a)
        // towards the viewer: outward normals enclose a positive volume. No face may shrink
        // to a line once loaded, and no edge reach the texture fillers' limit.
        double volume = 0;
        for (const auto& f : object.Faces) {
            const Vec a = object.Loaded[f[0]], b = object.Loaded[f[1]], d = object.Loaded[f[2]];
            const Vec n = Cross(Sub(b, a), Sub(d, a));
            EXPECT_GT(Dot(n, n), 0) << "face collapses";
            // The engine forms the face normal in 16 bits and its squared length in 32.
            for (double component : n)
                ASSERT_LE(std::abs(component), 26754);
            volume += Dot(a, Cross(b, d)) / 6;
            for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}})
                ASSERT_LT(std::sqrt(Dot(Sub(p, q), Sub(p, q))), 100.0);
        }
        EXPECT_GT(volume, 0);
    }
}

TEST_F(ContentObjects, ShapesHaveTheirHoles) {
    // Euler characteristic V - E + F: a tube closed into a loop has 0; the mask is one shell
    // with two eyes and a mouth cut through (-4); T and X are solid, R and O have a hole (4).
    const std::map<std::string, int> expected = {
        {"knot.o3d", 0}, {"mask.o3d", -4}, {"trox.o3d", 4}};
    for (const auto& [file, chi] : expected) {
        const ObjectData& object = Get(file.c_str());
        const long edges = long(object.Faces.size()) * 3 / 2;
        EXPECT_EQ(long(object.Raw.size()) - edges + long(object.Faces.size()), chi) << file;
    }
}

TEST_F(ContentObjects, DoeStandsOnItsLegsAtTheScenesMiddleAngle) {
    // At AngleX 4.90 the doe shows its side: taller and longer than deep, with the legs at
    // the bottom of the screen: the lowest fifth holds hooves in separate groups, front and
    // back, spread over a small part of the width.
    const ObjectData& doe = Get("doe.o3d");
    std::vector<Vec> screen;
    Extent extent;
    for (const auto& v : doe.Loaded) {
        screen.push_back(Turn(v, 4.90, 0, 0));
        extent.Add(screen.back());
    }
    EXPECT_GT(extent.Size(1), 2.0 * extent.Size(2));
    EXPECT_GT(extent.Size(0), 2.0 * extent.Size(2));
    std::vector<int> columns(size_t(extent.Size(0)) + 1, 0);
    for (const Vec& p : screen)
        if (p[1] > extent.High[1] - 0.2 * extent.Size(1)) ++columns[size_t(p[0] - extent.Low[0])];
    int groups = 0, covered = 0;
    for (size_t x = 0; x < columns.size(); ++x) {
        covered += columns[x] > 0;
        groups += columns[x] > 0 && (x == 0 || columns[x - 1] == 0);
    }
    EXPECT_GE(groups, 2);
    EXPECT_LT(covered, 0.4 * extent.Size(0));
    // The head and ears rise at one end: the topmost fifth lies off to one side.
    double sum = 0;
    int count = 0;
    for (const Vec& p : screen)
        if (p[1] < extent.Low[1] + 0.2 * extent.Size(1)) sum += p[0], ++count;
    ASSERT_GT(count, 0);
    EXPECT_GT(std::abs(sum / count - (extent.Low[0] + extent.High[0]) / 2), 0.2 * extent.Size(0));
}

// The mask's silhouette in one view of its scenes, in the face's own axes on the screen: Up
// along the screen direction of model +y (the face's up), Across at right angles to it, both
// from the screen centre of the object.
struct Silhouette {
    std::vector<std::array<double, 2>> Pixels; // (up, across) of every pixel the mask covers
    std::vector<char> Covered;                 // 320 x 200, row by row
    double Top = -1e9, Bottom = 1e9;
    double Height() const { return Top - Bottom; }
    // The across extent of the band of rows within 1.5 pixels of Up.
    double WidthAt(double up) const {
        double low = 1e9, high = -1e9;
        for (const auto& [u, a] : Pixels)
            if (std::abs(u - up) < 1.5) low = std::min(low, a), high = std::max(high, a);
        return high - low;
    }
    // How far the outline reaches towards Side (+1 or -1) in the band at Up.
    double ReachAt(double up, double side) const {
        double reach = -1e9;
        for (const auto& [u, a] : Pixels)
            if (std::abs(u - up) < 1.5) reach = std::max(reach, a * side);
        return reach;
    }
    // Up of the band a fraction F of the height down from the top.
    double Down(double f) const { return Top - f * Height(); }
};

std::vector<content::Vec3> LoadedPositions(const ObjectData& object) {
    std::vector<content::Vec3> positions;
    for (const auto& v : object.Loaded)
        positions.push_back({v[0], v[1], v[2]});
    return positions;
}

// The screen directions (x right, y down) of the face's up and across in View.
std::array<Vec, 2> FaceAxes(const content::PreviewView& view) {
    const Vec up = Turn({0, 1, 0}, view.AngleX / 100.0, view.AngleY / 100.0, view.AngleZ / 100.0);
    const double length = std::hypot(up[0], up[1]);
    return {Vec{up[0] / length, up[1] / length, 0}, Vec{-up[1] / length, up[0] / length, 0}};
}

Silhouette SilhouetteOf(const ObjectData& object, const content::PreviewView& view) {
    std::vector<content::Face> faces;
    for (const auto& f : object.Faces)
        faces.push_back({f[0], f[1], f[2]});
    const auto [up, across] = FaceAxes(view);
    Silhouette silhouette;
    std::vector<char>& covered = silhouette.Covered;
    covered.assign(320 * 200, 0);
    content::RasteriseFaces(LoadedPositions(object), faces, faces.size(), view,
                            [&](int, int x, int y, double) { covered[size_t(y * 320 + x)] = 1; });
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (!covered[size_t(y * 320 + x)]) continue;
            const Vec p{x + 0.5 - view.CentreX, y + 0.5 - view.CentreY, 0};
            silhouette.Pixels.push_back({Dot(p, up), Dot(p, across)});
            silhouette.Top = std::max(silhouette.Top, Dot(p, up));
            silhouette.Bottom = std::min(silhouette.Bottom, Dot(p, up));
        }
    return silhouette;
}

// The holes of a silhouette: the regions it leaves uncovered that the outside cannot reach,
// each with its area in pixels and its middle in the face's axes (up, across).
struct Hole {
    int Area = 0;
    double Up = 0, Across = 0;
};
std::vector<Hole> HolesOf(const Silhouette& s, const content::PreviewView& view) {
    const auto [up, across] = FaceAxes(view);
    std::vector<int> region(320 * 200, -1); // -1 unvisited, 0 outside, n hole n
    auto flood = [&](int x0, int y0, int label) {
        int area = 0;
        double sumUp = 0, sumAcross = 0;
        std::vector<std::array<int, 2>> stack{{x0, y0}};
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            if (x < 0 || y < 0 || x >= 320 || y >= 200) continue;
            const size_t i = size_t(y * 320 + x);
            if (region[i] != -1 || s.Covered[i]) continue;
            region[i] = label;
            ++area;
            const Vec p{x + 0.5 - view.CentreX, y + 0.5 - view.CentreY, 0};
            sumUp += Dot(p, up);
            sumAcross += Dot(p, across);
            stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        return Hole{area, sumUp / std::max(area, 1), sumAcross / std::max(area, 1)};
    };
    for (int x = 0; x < 320; ++x)
        flood(x, 0, 0), flood(x, 199, 0);
    for (int y = 0; y < 200; ++y)
        flood(0, y, 0), flood(319, y, 0);
    std::vector<Hole> holes;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (region[size_t(y * 320 + x)] == -1 && !s.Covered[size_t(y * 320 + x)])
                holes.push_back(flood(x, y, int(holes.size()) + 1));
    return holes;
}

TEST_F(ContentObjects, MaskReadsAsAFaceAtEveryTiltOfItsScenes) {
    // Opening scenes 6 and 7 hang the mask at AngleZ 3.14 and swing it by AngleY 4.61 +/- 0.85
    // and AngleX +/- 0.85. Seen from the front it is about 100 pixels tall and 75 wide; at
    // every tilt it stays clearly taller than wide, widest across the brow and cheekbones,
    // narrowing to a chin well under half that width.
    const ObjectData& mask = Get("mask.o3d");
    const Silhouette front = SilhouetteOf(mask, {0, 461, 314, 76, 120});
    EXPECT_NEAR(front.Height(), 100, 8);
    double widest = 0;
    for (double f = 0; f <= 1; f += 0.02)
        widest = std::max(widest, front.WidthAt(front.Down(f)));
    EXPECT_NEAR(widest, 75, 8);
    for (const content::PreviewView& view : content::HangingMaskViews(52)) {
        SCOPED_TRACE(testing::Message() << "AngleX " << view.AngleX << " AngleY " << view.AngleY);
        const Silhouette s = SilhouetteOf(mask, view);
        const double brow = s.WidthAt(s.Down(0.3)), cheeks = s.WidthAt(s.Down(0.5)),
                     jaw = s.WidthAt(s.Down(0.75)), chin = s.WidthAt(s.Down(0.93));
        EXPECT_NEAR(s.Height(), 100, 10);
        EXPECT_GT(s.Height(), 1.25 * std::max({brow, cheeks, jaw}));
        EXPECT_GT(jaw, chin + 8);
        EXPECT_LT(chin, 0.5 * brow);
        EXPECT_LT(chin, 0.5 * cheeks);
    }
}

TEST_F(ContentObjects, MaskShowsTwoEyesOverASmallerMouthWhileFacingTheViewer) {
    // Wherever the swing turns the face less than about 17 degrees from the viewer, at every
    // tilt, it shows three holes: two eyes above the middle, one on each side, and under them
    // a mouth clearly smaller than either eye, so that the holes read as a face's features
    // rather than three alike holes in a disc.
    const ObjectData& mask = Get("mask.o3d");
    int views = 0;
    for (const content::PreviewView& view : content::HangingMaskViews(13)) {
        if (std::abs(view.AngleY - 461) > 30) continue;
        SCOPED_TRACE(testing::Message() << "AngleX " << view.AngleX << " AngleY " << view.AngleY);
        ++views;
        const Silhouette s = SilhouetteOf(mask, view);
        std::vector<Hole> holes;
        for (const Hole& hole : HolesOf(s, view))
            if (hole.Area >= 4) holes.push_back(hole);
        ASSERT_EQ(holes.size(), 3u);
        std::sort(holes.begin(), holes.end(),
                  [](const Hole& a, const Hole& b) { return a.Up > b.Up; });
        const Hole &eye1 = holes[0], &eye2 = holes[1], &mouth = holes[2];
        const double middle = s.Down(0.5);
        EXPECT_GT(eye1.Up, middle);
        EXPECT_GT(eye2.Up, middle);
        EXPECT_LT(eye1.Across * eye2.Across, 0) << "the eyes lie on either side";
        EXPECT_LT(mouth.Up, s.Down(0.65));
        EXPECT_GT(eye1.Area, 1.5 * mouth.Area);
        EXPECT_GT(eye2.Area, 1.5 * mouth.Area);
        EXPECT_GT(std::min(eye1.Area, eye2.Area), 120);
    }
    EXPECT_GT(views, 10);
}

TEST_F(ContentObjects, MasksNoseStandsOutOfItsProfileAtTheWidestSwing) {
    // At the ends of the swing (AngleY 4.61 +/- 0.85) the face is turned half away: on the side
    // its nose points to, the outline bulges over the nose's tip, beyond the cheek above it and
    // the lips below it.
    const ObjectData& mask = Get("mask.o3d");
    size_t tip = 0;
    for (size_t i = 0; i < mask.Loaded.size(); ++i)
        if (mask.Loaded[i][0] > mask.Loaded[tip][0]) tip = i;
    for (const int angleY : {376, 546}) {
        SCOPED_TRACE(angleY);
        const content::PreviewView view{0, angleY, 314, 76, 120};
        const Silhouette s = SilhouetteOf(mask, view);
        const auto [up, across] = FaceAxes(view);
        const Vec p = Turn(mask.Loaded[tip], 0, angleY / 100.0, 3.14);
        const double tipUp = Dot(p, up), side = Dot(p, across) > 0 ? 1 : -1;
        EXPECT_LT(tipUp, s.Down(0.5));
        EXPECT_GT(tipUp, s.Down(0.7));
        const double reach = s.ReachAt(tipUp, side);
        EXPECT_GT(reach, s.ReachAt(tipUp + 14, side) + 3) << "above the tip";
        EXPECT_GT(reach, s.ReachAt(tipUp - 10, side) + 3) << "below the tip";
    }
}

// The engine computes the mask's vertex normals once, from its corners in whole pixels turned at
// angle 0, and the mask scenes pick their texels by them: they must follow the surface the file
// describes (before the load rounds it to pixels), or neighbouring vertices take unrelated
// texels and the mask looks full of static.
TEST_F(ContentObjects, MaskNormalsAsTheEngineComputesThemFollowItsSurface) {
    std::ifstream in(dir_ / "mask.o3d", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    BuildObjTables();
    Object3D object;
    object.Scale = 121;
    LoadObjectBytes(object, bytes);
    const ObjectData& mask = Get("mask.o3d");
    ASSERT_EQ(object.Normals.size(), mask.Raw.size());
    auto surface = [&](int v) {
        const std::array<int, 3>& raw = mask.Raw[size_t(v)];
        return Vec{raw[0] * 121 / 256.0, raw[1] * 121 / 256.0, raw[2] * 121 / 256.0};
    };
    std::vector<Vec> sums(mask.Raw.size());
    std::vector<int> counts(mask.Raw.size());
    for (const auto& f : mask.Faces) {
        const Vec n = Cross(Sub(surface(f[0]), surface(f[1])), Sub(surface(f[0]), surface(f[2])));
        const double length = std::sqrt(Dot(n, n));
        ASSERT_GT(length, 0);
        for (int v : f) {
            for (int c = 0; c < 3; ++c)
                sums[size_t(v)][c] += n[c] * 32 / length;
            ++counts[size_t(v)];
        }
    }
    double distance = 0;
    for (size_t v = 0; v < sums.size(); ++v) {
        const VertexRec& engine = object.Normals[v];
        const double scale = 1.8 / std::max(1, counts[v]);
        distance += std::hypot(engine.X - sums[v][0] * scale, engine.Y - sums[v][1] * scale,
                               engine.Z - sums[v][2] * scale);
    }
    EXPECT_LT(distance / double(sums.size()), 6.0) << "mean distance in texels";
}

TEST_F(ContentObjects, MaskIsDrawnFarSideFirstAndBuiltFromBrowToChin) {
    // The mask scenes draw its faces in file order, no depth test: over the whole swing a face
    // drawn over a nearer one may show on only a few pixels. And while FaceFraction grows from
    // 0 to 1 the mask must build up from the top down: each quarter of the file lies lower on
    // the face than the one before.
    const content::ObjectFile object = content::MakeObject("mask.o3d");
    EXPECT_LT(content::PaintersErrorRate(object, 121, content::HangingMaskViews(10)), 0.01);
    const ObjectData& mask = Get("mask.o3d");
    const size_t quarter = (mask.Faces.size() - 1) / 4;
    double previous = 1e9;
    for (size_t q = 0; q < 4; ++q) {
        double sum = 0;
        for (size_t i = q * quarter; i < (q + 1) * quarter; ++i)
            for (int v : mask.Faces[i])
                sum += mask.Loaded[size_t(v)][1] / 3;
        const double meanUp = sum / double(quarter);
        EXPECT_LT(meanUp, previous - 10) << "quarter " << q;
        previous = meanUp;
    }
}

TEST_F(ContentObjects, TitleAndTabletShowTheirFronts) {
    // At angles 0 the word reads along x (wide, flat) and the tablet stands upright, its
    // relief on the side facing the viewer.
    Extent word, tablet;
    for (const auto& v : Get("trox.o3d").Loaded)
        word.Add(v);
    for (const auto& v : Get("tablet.o3d").Loaded)
        tablet.Add(v);
    EXPECT_GT(word.Size(0), 2.5 * word.Size(1));
    EXPECT_GT(word.Size(1), 2.0 * word.Size(2));
    EXPECT_GT(tablet.Size(1), 1.3 * tablet.Size(0));
    EXPECT_GT(tablet.Size(0), 3.0 * tablet.Size(2));
}

TEST_F(ContentObjects, TabletIsEngravedDeepIntoItsFront) {
    // Inside the face (away from the bevels) the front is flat but for the cuts, which reach
    // at least 4 pixels into the stone; the back is not cut.
    Extent tablet;
    for (const auto& v : Get("tablet.o3d").Loaded)
        tablet.Add(v);
    double deepest = tablet.High[2];
    int cut = 0;
    for (const auto& v : Get("tablet.o3d").Loaded) {
        if (std::abs(v[0]) > 0.3 * tablet.Size(0) || v[2] <= 0) continue;
        deepest = std::min(deepest, v[2]);
        cut += v[2] < tablet.High[2];
    }
    EXPECT_LE(deepest, tablet.High[2] - 4);
    EXPECT_GT(cut, 50);
}

// The colour bank the renderer's alternating mode gives the face at 0-based place K.
int Bank(size_t k) {
    return int((k + 1) / 2 % 2);
}

TEST_F(ContentObjects, AlternatingColourBanksCoverWholeSurfaces) {
    // From main position 55 the bank follows each face's place in the file: two faces that
    // share an edge and a plane must share a bank, or the surface shows as a checkerboard.
    for (const char* file : {"trox.o3d", "tablet.o3d"}) {
        SCOPED_TRACE(file);
        const ObjectData& object = Get(file);
        auto normal = [&](size_t i) {
            const auto& f = object.Faces[i];
            const Vec n = Cross(Sub(object.Loaded[f[1]], object.Loaded[f[0]]),
                                Sub(object.Loaded[f[2]], object.Loaded[f[0]]));
            const double length = std::sqrt(Dot(n, n));
            return Vec{n[0] / length, n[1] / length, n[2] / length};
        };
        std::map<std::pair<int, int>, size_t> faceOfEdge;
        for (size_t i = 0; i < object.Faces.size(); ++i)
            for (int k = 0; k < 3; ++k)
                faceOfEdge[{object.Faces[i][k], object.Faces[i][(k + 1) % 3]}] = i;
        int coplanar = 0, split = 0;
        for (const auto& [edge, i] : faceOfEdge) {
            const auto twin = faceOfEdge.find({edge.second, edge.first});
            if (twin == faceOfEdge.end() || twin->second < i) continue;
            if (Dot(normal(i), normal(twin->second)) < 0.9998) continue;
            ++coplanar;
            split += Bank(i) != Bank(twin->second);
        }
        EXPECT_GT(coplanar, 100);
        EXPECT_EQ(split, 0) << "of " << coplanar << " pairs of faces on one plane";
    }
}

TEST_F(ContentObjects, TurningObjectsFaceOrderHidesWhatLiesBehind) {
    // Main scene 8 draws the faces in file order with no depth test while all three angles
    // turn: over the turn, a face drawn over a nearer one may show on only a few pixels.
    const std::pair<const char*, double> cases[] = {{"trox.o3d", 0.03}, {"tablet.o3d", 0.01}};
    std::vector<content::PreviewView> views;
    for (int f = 2; f < 628; f += 5)
        views.push_back({f, 2 * f % 628, 3 * f % 628, 160, 100});
    for (const auto& [file, limit] : cases) {
        const content::ObjectFile object = content::MakeObject(file);
        EXPECT_LT(content::PaintersErrorRate(object, content::ObjectScale(file), views), limit)
            << file;
    }
}

} // namespace
