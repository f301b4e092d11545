// Object files, vertex normals and rotation of the 3D engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/run_error.h"
#include "base/tables.h"
#include "engine3d/normals.h"
#include "engine3d/object3d.h"
#include "engine3d/transform.h"
#include "object3d_bytes.h"

namespace {

// Builds the object tables before every test, so no test depends on another having built them;
// each test makes and loads its own records.
class ObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildObjTables(); }
};

// Every test record carries the file name "thing.o3d", which the error tests look for in the error
// text. The default scale of 256 leaves coordinates as written: a word of 100 loads as 100.
Object3D Named(uint16_t scale = 256) {
    Object3D obj;
    obj.FileName = "thing.o3d";
    obj.Scale = scale;
    return obj;
}

::testing::AssertionResult Equal(const VertexRec& v, int x, int y, int z) {
    // Returning an AssertionResult lets a failed check print the vertex it found next to the one
    // expected, not just "false".
    if (v.X == x && v.Y == y && v.Z == z) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.X << ", " << v.Y << ", " << v.Z
                                         << ") instead of (" << x << ", " << y << ", " << z << ")";
}

// Runs the loader and returns the run-time error it ends with (code 0 if none).
RunError LoadFailure(Object3D& obj, const std::vector<uint8_t>& bytes) {
    // A load that throws hands back its RunError. A load that succeeds hands back code 0 with
    // empty texts, so a check for code 100 fails when bad data loads.
    try {
        LoadObjectBytes(obj, bytes);
    } catch (const RunError& e) {
        return e;
    }
    return RunError(0, "", "");
}

} // namespace

// Word 0 of the header is the last vertex index, so the vertex count is one more. Word 1 counts
// face indices, and faces are that count over three, truncated: 100 gives 33 and 2 gives 0. The
// rotated, normal and environment arrays are sized per vertex.
TEST_F(ObjectTest, HeaderGivesVertexAndFaceCounts) {
    struct Case {
        int lastVertex, indexCount;
        size_t vertices, faces;
    };
    const Case cases[] = {{0, 3, 1, 1}, {0, 2, 1, 0}, {3, 100, 4, 33}, {2, 0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexCount);
        std::vector<int> words{c.lastVertex, c.indexCount};
        // Pads the header with zero words, three per vertex and then one per face index, so each
        // case is a file of full length.
        words.resize(words.size() + 3 * (c.lastVertex + 1) + c.indexCount, 0);
        Object3D obj = Named();
        LoadObjectBytes(obj, WordBytes(words));
        EXPECT_EQ(obj.LastVertex, c.lastVertex);
        EXPECT_EQ(obj.IndexCount, c.indexCount);
        EXPECT_EQ(obj.Vertices.size(), c.vertices);
        EXPECT_EQ(obj.Faces.size(), c.faces);
        EXPECT_EQ(obj.Rotated.size(), c.vertices);
        EXPECT_EQ(obj.Normals.size(), c.vertices);
        EXPECT_EQ(obj.EnvCoords.size(), c.vertices);
    }
}

TEST_F(ObjectTest, CoordinatesScaleWithSixteenBitProductAndShift) {
    struct Case {
        int word, scale, expected;
    };
    // The 16-bit product is shifted right 8 and rounds down. 10 x 626 = 6260 gives 24, while -6260
    // gives -25. 2 x 121 = 242 gives 0. -32768 x 256 is a multiple of 65536 and wraps to 0.
    const Case cases[] = {
        {10, 626, 24},    {-10, 626, -25}, {-1, 121, -1},   {2, 121, 0},
        {100, 256, 100},  {-90, 256, -90}, {200, 626, -23}, // 125200 wraps to -5872
        {-32768, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.word << " x " << c.scale);
        Object3D obj = Named(static_cast<uint16_t>(c.scale));
        // The words are the header 0, 0 (one vertex, no faces) and then the same value for x, y
        // and z.
        ReadObjectBytes(obj, WordBytes({0, 0, c.word, c.word, c.word}));
        EXPECT_TRUE(Equal(obj.Vertices[0], c.expected, c.expected, c.expected));
    }
}

TEST_F(ObjectTest, FacesAreStoredUnchangedInFileOrder) {
    Object3D obj = Named();
    ReadObjectBytes(obj, ObjectBytes({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 1, 2}, {2, 1, 0}}));
    ASSERT_EQ(obj.Faces.size(), 2u);
    EXPECT_EQ(obj.Faces[0].A, 0);
    EXPECT_EQ(obj.Faces[0].C, 2);
    EXPECT_EQ(obj.Faces[1].A, 2);
    EXPECT_EQ(obj.Faces[1].C, 0);
    EXPECT_TRUE(Equal(obj.Vertices[2], 7, 8, 9));
}

// The loader reads past the end as zeros and does not fail. Dropping the last byte leaves 0x05 as
// the low byte of y, so y reads 5, and everything later reads 0.
TEST_F(ObjectTest, FileCutShortLoadsWithMissingWordsZero) {
    // Two vertices and two faces announced; the data stops after the first vertex's x and
    // the low byte of its y.
    std::vector<uint8_t> bytes = WordBytes({1, 6, 40, 0x0105});
    bytes.pop_back();
    Object3D obj = Named();
    LoadObjectBytes(obj, bytes);
    ASSERT_EQ(obj.Vertices.size(), 2u);
    ASSERT_EQ(obj.Faces.size(), 2u);
    EXPECT_TRUE(Equal(obj.Vertices[0], 40, 5, 0));
    EXPECT_TRUE(Equal(obj.Vertices[1], 0, 0, 0));
    EXPECT_EQ(obj.Faces[1].A + obj.Faces[1].B + obj.Faces[1].C, 0);
    EXPECT_TRUE(Equal(obj.Normals[0], 0, 0, 0));
}

// Each bad header or face index ends with error 100 naming the file and leaves the record empty.
// The limits sit just past the largest allowed counts checked below: 10920 vertices and 32759
// indices. In the second face, 65535 lies far beyond last vertex 2.
TEST_F(ObjectTest, BadCountsAndIndicesAreRejectedNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<int> words;
    };
    const Case cases[] = {
        {"negative last vertex", {-1, 3}},
        {"last vertex above the limit", {10920, 0}},
        {"last vertex far above", {32767, 0}},
        {"negative index count", {0, -3}},
        {"too many faces", {0, 32760}},
        {"face index above last vertex", {1, 3, 0, 0, 0, 1, 1, 1, 0, 1, 2}},
        {"second face bad", {2, 6, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 2, 0, 65535, 1}},
        {"no counts at all", {}},
        {"only the first count", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object3D obj = Named();
        const RunError e = LoadFailure(obj, WordBytes(c.words));
        EXPECT_EQ(e.Code, 100);
        EXPECT_NE(e.Detail.find("thing.o3d"), std::string::npos) << e.Detail;
        EXPECT_TRUE(obj.Vertices.empty());
        EXPECT_TRUE(obj.Faces.empty());
    }
    // The largest counts allowed still load.
    Object3D big = Named();
    // 32759 indices make 32759 / 3 = 10919 faces, truncated.
    LoadObjectBytes(big, WordBytes({10919, 32759}));
    EXPECT_EQ(big.Vertices.size(), 10920u);
    EXPECT_EQ(big.Faces.size(), 10919u);
}

// The process id in the folder name keeps runs at the same time from sharing files.
TEST_F(ObjectTest, FilesLoadFromDiskAndMissingOnesEndWithError2) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("trox_object_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> bytes = CubeBytes(20);
    const auto path = dir / "cube.o3d";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Object3D fromFile = Named();
    fromFile.FileName = path.string();
    fromFile.AngleX = 300;
    fromFile.AngleZ = -5;
    // Loading from disk sets the angles back to 0 and gives the same normals as loading the same
    // bytes from memory.
    LoadObject(fromFile);
    Object3D fromBytes = Named();
    LoadObjectBytes(fromBytes, bytes);
    EXPECT_EQ(fromFile.AngleX, 0);
    EXPECT_EQ(fromFile.AngleZ, 0);
    ASSERT_EQ(fromFile.Normals.size(), fromBytes.Normals.size());
    for (size_t i = 0; i < fromFile.Normals.size(); ++i) {
        const VertexRec& n = fromBytes.Normals[i];
        EXPECT_TRUE(Equal(fromFile.Normals[i], n.X, n.Y, n.Z));
    }

    // Freeing empties every array but keeps the header's counts: the cube's LastVertex stays 7.
    FreeObject(fromFile);
    EXPECT_TRUE(fromFile.Vertices.empty() && fromFile.Faces.empty() && fromFile.Rotated.empty() &&
                fromFile.Normals.empty() && fromFile.EnvCoords.empty());
    EXPECT_EQ(fromFile.LastVertex, 7);
    LoadObject(fromFile); // a freed record loads again
    EXPECT_EQ(fromFile.Faces.size(), 12u);

    Object3D missing = Named();
    missing.FileName = (dir / "absent.o3d").string();
    try {
        LoadObject(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Code, 2);
        EXPECT_NE(e.Detail.find("absent.o3d"), std::string::npos);
    }
    EXPECT_TRUE(missing.Vertices.empty() && missing.Faces.empty() && missing.Rotated.empty());
    std::filesystem::remove_all(dir);
}

// The normal is the cross product scaled to length 32 and truncated. In the first case (10,0,0) x
// (0,10,0) = (0,0,100), of length 100, so z = 32. Swapping the corners flips the sign. Repeated or
// collinear corners give a zero vector.
TEST_F(ObjectTest, FaceNormalIsLengthThirtyTwoTruncated) {
    struct Case {
        int p[9];
        int n[3];
    };
    const Case cases[] = {
        {{0, 0, 0, 10, 0, 0, 0, 10, 0}, {0, 0, 32}},
        {{0, 0, 0, 0, 10, 0, 10, 0, 0}, {0, 0, -32}},
        // (0, -100, 100): root of 20001 is 141, so -22.69 and 22.69 truncate to -22 and 22.
        {{0, 0, 0, 10, 0, 0, 0, 10, 10}, {0, -22, 22}},
        {{5, 5, 5, 5, 5, 5, 9, 9, 9}, {0, 0, 0}},    // repeated point
        {{0, 0, 0, 1, 2, 3, 2, 4, 6}, {0, 0, 0}},    // three points on a line
        {{0, 0, 0, 90, 0, 0, 0, 90, 0}, {0, 0, 32}}, // 8100 still fits 16 bits
    };
    for (const Case& c : cases) {
        int16_t nx, ny, nz;
        const auto s = [&](int i) { return static_cast<int16_t>(c.p[i]); };
        FaceNormal(s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), nx, ny, nz);
        EXPECT_EQ(nx, c.n[0]);
        EXPECT_EQ(ny, c.n[1]);
        EXPECT_EQ(nz, c.n[2]);
    }
}

// A vertex normal is the mean of its faces' normals times 1.8, rounded. One face gives 32 x 1.8 =
// 57.6, so 58. Vertices shared by a +x face and a +y face get (32 / 2) x 1.8 = 28.8, so 29. A
// vertex in no face stays at zero.
TEST_F(ObjectTest, VertexNormalsAverageFacesTimesOnePointEight) {
    Object3D one = Named();
    LoadObjectBytes(one, ObjectBytes({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}));
    for (const VertexRec& n : one.Normals)
        EXPECT_TRUE(Equal(n, 0, 0, 58));

    // Faces with normals +x and +y share vertices 0 and 2; vertex 4 is in no face.
    const std::vector<Point3> v = {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 0}, {5, 5, 5}};
    Object3D two = Named();
    LoadObjectBytes(two, ObjectBytes(v, {{0, 1, 2}, {0, 2, 3}}));
    EXPECT_TRUE(Equal(two.Normals[0], 29, 29, 0));
    EXPECT_TRUE(Equal(two.Normals[2], 29, 29, 0));
    EXPECT_TRUE(Equal(two.Normals[1], 58, 0, 0));
    EXPECT_TRUE(Equal(two.Normals[3], 0, 58, 0));
    EXPECT_TRUE(Equal(two.Normals[4], 0, 0, 0));

    // Mirrored in x: -28.8 rounds away from zero.
    std::vector<Point3> mirrored = v;
    for (Point3& p : mirrored)
        p[0] = -p[0];
    Object3D mirror = Named();
    LoadObjectBytes(mirror, ObjectBytes(mirrored, {{0, 2, 1}, {0, 3, 2}}));
    EXPECT_TRUE(Equal(mirror.Normals[0], -29, 29, 0));

    // A face listing vertex 0 twice counts once for it and adds (0, 0, 0): 57.6 / 3 = 19.2
    // (counted twice it would be 14.4); vertex 3 has two faces: 28.8.
    Object3D repeated = Named();
    LoadObjectBytes(repeated, ObjectBytes(v, {{0, 1, 2}, {0, 2, 3}, {0, 0, 3}}));
    EXPECT_TRUE(Equal(repeated.Normals[0], 19, 19, 0));
    EXPECT_TRUE(Equal(repeated.Normals[3], 0, 29, 0));
}

// Angles come down into 0..627 by whole turns of 628. -64 + 628 = 564, 32767 - 52 x 628 = 111, and
// -32768 + 53 x 628 = 516. Both rotate calls write the reduced angles back into the record.
TEST_F(ObjectTest, AnglesReduceIntoOneTurn) {
    const int cases[][2] = {{-64, 564},  {628, 0},     {700, 72},    {0, 0},
                            {-628, 0},   {627, 627},   {32139, 111}, {32767, 111},
                            {-629, 627}, {-1000, 256}, {-32768, 516}};
    for (const auto& c : cases)
        EXPECT_EQ(ReduceAngle(static_cast<int16_t>(c[0])), c[1]) << c[0];

    Object3D obj = Named();
    LoadObjectBytes(obj, CubeBytes(10));
    obj.AngleX = -64;
    obj.AngleY = 700;
    obj.AngleZ = 30000;
    RotateVertices(obj);
    EXPECT_EQ(obj.AngleX, 564);
    EXPECT_EQ(obj.AngleY, 72);
    EXPECT_EQ(obj.AngleZ, 30000 % 628);
    obj.AngleX = -1;
    RotateNormals(obj);
    EXPECT_EQ(obj.AngleX, 627);
}

// 157 is a quarter of the 628-unit turn. With no turn, 100 still comes out 98 or 97 after the
// shrinking steps, while -100 along z stays -100.
TEST_F(ObjectTest, RotationUsesSixteenBitStepsThatShrinkBy255Over256) {
    struct Case {
        int angles[3];
        Point3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 0, 0}, {98, 0, 0}},
        {{0, 0, 0}, {0, 0, 100}, {0, 0, 98}},
        {{0, 0, 0}, {0, 0, -100}, {0, 0, -100}},
        {{0, 0, 0}, {0, 100, 0}, {0, 98, 0}},
        {{0, 0, 157}, {100, 0, 0}, {0, 98, 0}}, // +x turns towards +y
        {{157, 0, 0}, {0, 100, 0}, {0, 0, 98}}, // about x: +y towards +z
        {{0, 157, 0}, {0, 0, 100}, {97, 0, 0}}, // about y: +z towards +x
        {{0, 0, 314}, {50, -30, 7}, {-49, 29, 5}},
        // Beyond the 90-unit limit the sums wrap: 43200 becomes -22336.
        {{79, 0, 0}, {0, 120, -120}, {0, -88, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.in[0] << "," << c.in[1] << "," << c.in[2] << " at " << c.angles[0] << ","
                     << c.angles[1] << "," << c.angles[2]);
        Object3D obj = Named();
        LoadObjectBytes(obj, ObjectBytes({c.in}, {}));
        obj.AngleX = static_cast<int16_t>(c.angles[0]);
        obj.AngleY = static_cast<int16_t>(c.angles[1]);
        obj.AngleZ = static_cast<int16_t>(c.angles[2]);
        RotateVertices(obj);
        EXPECT_TRUE(Equal(obj.Rotated[0], c.out[0], c.out[1], c.out[2]));
    }
}

// The rotated normal (0, 0, 58) lands at (160, 100, 56): x and y are offset from 160 and 100.
// Turning a quarter about y moves the normal into the x coordinate, so x becomes 160 + 55 and the
// last value 0.
TEST_F(ObjectTest, NormalsTurnIntoEnvironmentCoordinates) {
    Object3D obj = Named();
    LoadObjectBytes(obj, ObjectBytes({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}));
    RotateNormals(obj);
    EXPECT_TRUE(Equal(obj.EnvCoords[0], 160, 100, 56));
    obj.AngleY = 157; // the normal now points along +x
    RotateNormals(obj);
    EXPECT_TRUE(Equal(obj.EnvCoords[1], 160 + 55, 100, 0));
}

// The orientation is the 16-bit cross product of (B - A) and (C - A). For (0,0), (10,0), (0,10) it
// is 10 x 10 - 0 x 0 = 100. Collinear or coincident corners give 0, and only the differences
// between corners count.
TEST_F(ObjectTest, FaceOrientationIsPositiveForClockwiseCorners) {
    EXPECT_EQ(FaceOrientation(0, 0, 10, 0, 0, 10), 100);
    EXPECT_EQ(FaceOrientation(0, 0, 0, 10, 10, 0), -100);
    EXPECT_EQ(FaceOrientation(0, 0, 5, 5, 10, 10), 0);
    EXPECT_EQ(FaceOrientation(3, 3, 3, 3, 3, 3), 0);
    EXPECT_EQ(FaceOrientation(100, 50, 110, 50, 100, 60), 100); // only differences count
    // 200 x 200 = 40000 wraps to -25536 in 16 bits: counted as facing away.
    EXPECT_EQ(FaceOrientation(0, 0, 200, 0, 0, 200), -25536);
}
