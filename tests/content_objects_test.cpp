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

#include "content/objects/draw_order.h"
#include "content/objects/objects.h"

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

TEST_F(ContentObjects, MaskFacesTheViewerAtItsScenesAngles) {
    // Opening scenes 6 and 7 turn the mask by AngleZ 3.14 and AngleY 4.61: it must show
    // about 100 x 75 pixels, thin in depth, its nose (the point nearest the viewer) in the
    // middle of the face.
    const ObjectData& mask = Get("mask.o3d");
    Extent extent;
    Vec nose{0, 0, -1e9};
    for (const auto& v : mask.Loaded) {
        const Vec p = Turn(v, 0, 4.61, 3.14);
        extent.Add(p);
        if (p[2] > nose[2]) nose = p;
    }
    EXPECT_NEAR(extent.Size(0), 100, 15);
    EXPECT_NEAR(extent.Size(1), 80, 15);
    EXPECT_LT(extent.Size(2), 30);
    EXPECT_LT(std::abs(nose[0] - (extent.Low[0] + extent.High[0]) / 2), 0.1 * extent.Size(0));
    EXPECT_GT(nose[1], extent.Low[1] + 0.3 * extent.Size(1));
    EXPECT_LT(nose[1], extent.High[1] - 0.2 * extent.Size(1));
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
