// The triangle fillers, their edge walkers and span fillers.
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace {

// A page of our own (with the block's hidden tail) and LineBuffer ready for the texture spans.
struct TrianglesTest : ::testing::Test {
    SurfaceBlock block{};
    Surface page{block.data()};
    SurfaceBlock textureBlock{};
    Surface texture{textureBlock.data()};

    static void SetUpTestSuite() {
        if (LineBuffer == nullptr) InitGraphics();
    }

    uint8_t At(int x, int y) const { return block[static_cast<size_t>(y * 320 + x)]; }
    // Offsets of every non-zero byte of the block (including its hidden tail).
    std::vector<int> Written() const {
        std::vector<int> offsets;
        for (int o = 0; o < 65536; ++o)
            if (block[static_cast<size_t>(o)] != 0) offsets.push_back(o);
        return offsets;
    }
    bool SpanTableEmpty() const {
        for (const SpanRow& row : SpanTable)
            if (row.Set) return false;
        return true;
    }
};

} // namespace

TEST_F(TrianglesTest, DegenerateTrianglesOfOneVertex) {
    FlatTriangle(10, 10, 10, 10, 10, 10, 7, page);
    EXPECT_EQ(Written(), std::vector<int>{10 * 320 + 10});

    block.fill(0);
    GouraudTriangle(10, 10, 10, 10, 10, 10, 7, 7, 7, page);
    EXPECT_EQ(Written(), (std::vector<int>{10 * 320 + 10, 10 * 320 + 11}));

    block.fill(0);
    textureBlock.fill(9);
    TextureTriangle(10, 10, 10, 10, 10, 10, 4, 4, 4, 4, 4, 4, page, texture, 0);
    EXPECT_EQ(Written(), (std::vector<int>{10 * 320 + 10, 10 * 320 + 11}));
    EXPECT_EQ(At(10, 10), 9);
    EXPECT_EQ(At(11, 10), 9);
    EXPECT_TRUE(SpanTableEmpty());
}

TEST_F(TrianglesTest, FlatTriangleRightAngle) {
    // Left edge on column 0, bottom edge on row 10, hypotenuse stepping half a column per row.
    FlatTriangle(0, 0, 0, 10, 5, 10, 3, page);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = y <= 10 && x <= 5 - (10 - y) / 2;
            ASSERT_EQ(At(x, y), inside ? 3 : 0) << x << "," << y;
        }
}

TEST_F(TrianglesTest, FlatTriangleRowsAreClippedToTheScreen) {
    FlatTriangle(0, -50, 319, -50, 160, 250, 1, page);
    for (int y = 0; y < 200; ++y)
        EXPECT_EQ(At(160, y), 1) << y;
    // The rows below 199 would have continued into the block's hidden tail.
    for (int o = 64000; o < 65536; ++o)
        ASSERT_EQ(block[static_cast<size_t>(o)], 0) << o;
    // Row 0 lies 50 rows down a 300-row triangle: it spans columns 27 to 293.
    EXPECT_EQ(At(26, 0), 0);
    EXPECT_EQ(At(27, 0), 1);
    EXPECT_EQ(At(293, 0), 1);
    EXPECT_EQ(At(294, 0), 0);
}

TEST_F(TrianglesTest, TrianglesOffTheScreenDrawNothing) {
    textureBlock.fill(5);
    FlatTriangle(0, -50, 100, -10, 50, -1, 1, page);
    FlatTriangle(0, 200, 100, 210, 50, 300, 1, page);
    GouraudTriangle(0, -50, 100, -10, 50, -1, 1, 2, 3, page);
    TextureTriangle(0, 200, 100, 210, 50, 300, 0, 0, 10, 10, 5, 5, page, texture, 0);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(SpanTableEmpty());
}

TEST_F(TrianglesTest, LevelEdgeRecordsBothEnds) {
    SpanRowTable table{};
    FlatEdge(9, 5, 3, 5, table);
    for (int y = 0; y < 200; ++y) {
        if (y == 5) continue;
        EXPECT_FALSE(table[static_cast<size_t>(y)].Set) << y;
    }
    ASSERT_TRUE(table[5].Set);
    EXPECT_EQ(table[5].Left, 3);
    EXPECT_EQ(table[5].Right, 9);
}

TEST_F(TrianglesTest, GouraudEdgeWalksFromBothEnds) {
    // Even length: the middle row is reached from both ends, the first point keeps its colour.
    GouraudSpanTable table{};
    GouraudEdge(0, 0, 0, 4, 0, 40, table);
    const uint8_t even[] = {0, 10, 20, 30, 40};
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(table[static_cast<size_t>(y)].LeftColour, even[y]);
    // Odd length, colours falling, x moving: colour steps of trunc(-30 * 64 / 3) = -640.
    GouraudSpanTable odd{};
    GouraudEdge(6, 10, 0, 13, 30, 0, odd);
    const int xs[] = {6, 4, 2, 0};
    const uint8_t cs[] = {30, 20, 10, 0};
    for (int k = 0; k < 4; ++k) {
        const GouraudSpanRow& row = odd[static_cast<size_t>(10 + k)];
        EXPECT_EQ(row.Left, xs[k]) << k;
        EXPECT_EQ(row.LeftColour, cs[k]) << k;
    }
}

TEST_F(TrianglesTest, GouraudSpanRows) {
    struct Case {
        int16_t xa, xb;
        uint8_t ca, cb;
        std::vector<uint8_t> pixels; // from column min(xa, xb)
    };
    const Case cases[] = {
        {10, 14, 100, 100, {100, 100, 100, 100, 101}}, // extra index on an exact division
        {10, 10, 20, 30, {30, 21}},                    // one-pixel row: ends exchanged
        {0, 4, 0, 8, {0, 2, 4, 6, 9}},
        {4, 0, 8, 0, {0, 2, 4, 6, 9}},    // Xa > Xb: ends and colours exchanged
        {0, 3, 50, 50, {50, 50, 50, 50}}, // 256 / 3 = 85: never reaches 51
        {0, 2, 10, 0, {10, 5, 1}},
    };
    for (const Case& c : cases) {
        block.fill(0);
        GouraudSpan(c.xa, c.xb, 7, c.ca, c.cb, page);
        const int x0 = std::min(c.xa, c.xb);
        SCOPED_TRACE(c.xa * 1000 + c.xb);
        for (size_t j = 0; j < c.pixels.size(); ++j)
            EXPECT_EQ(At(x0 + static_cast<int>(j), 7), c.pixels[j]) << j;
        size_t nonZero = 0;
        for (uint8_t p : c.pixels)
            nonZero += p != 0;
        EXPECT_EQ(Written().size(), nonZero);
    }
}

TEST_F(TrianglesTest, GouraudTriangleOfOneColour) {
    GouraudTriangle(0, 0, 8, 0, 0, 8, 50, 50, 50, page);
    for (int y = 0; y <= 8; ++y) {
        const int n = y == 8 ? 1 : 8 - y; // the bottom row is a single point, two pixels wide
        const int last = 256 % n == 0 ? 51 : 50;
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(At(x, y), 50) << x << "," << y;
        EXPECT_EQ(At(n, y), last) << y;
        EXPECT_EQ(At(n + 1, y), 0) << y;
    }
    EXPECT_EQ(At(0, 9), 0);
}

TEST_F(TrianglesTest, TextureSpanRows) {
    // Texture row 0 holds texel u = u; texel (200, 1) = 200 and (10, 1) = 10.
    for (int u = 0; u < 320; ++u)
        textureBlock[static_cast<size_t>(u)] = static_cast<uint8_t>(u);
    struct Case {
        int16_t xl, xr, ul, vl, ur, vr;
        uint8_t offset;
        std::vector<uint8_t> pixels; // from column xl
    };
    const Case cases[] = {
        // n = 4, su = trunc(-7 * 64 / 4) = -112: the middle is written from both ends, the right
        // end's texel 3 stands (the left end alone would give 4).
        {0, 4, 0, 0, 7, 0, 0, {0, 2, 3, 5, 7}},
        {5, 5, 10, 0, 20, 0, 0, {10, 20}},  // coinciding ends: two pixels
        {0, 1, 200, 0, 10, 0, 64, {8, 74}}, // the offset wraps at 256
        {3, 6, 9, 0, 6, 0, 0, {9, 8, 7, 6}},
    };
    for (const Case& c : cases) {
        block.fill(0);
        TextureSpan(c.xl, c.xr, 20, c.ul, c.vl, c.ur, c.vr, page, texture, c.offset);
        SCOPED_TRACE(c.xl * 1000 + c.xr);
        for (size_t j = 0; j < c.pixels.size(); ++j)
            EXPECT_EQ(At(c.xl + static_cast<int>(j), 20), c.pixels[j]) << j;
        size_t nonZero = 0;
        for (uint8_t p : c.pixels)
            nonZero += p != 0;
        EXPECT_EQ(Written().size(), nonZero);
    }
}

TEST_F(TrianglesTest, TextureSpanBuildsAtMost320Pixels) {
    textureBlock.fill(1);
    TextureSpan(0, 400, 20, 0, 0, 100, 0, page, texture, 0);
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(At(x, 20), 1) << x;
    EXPECT_EQ(Written().size(), 320u);
}

TEST_F(TrianglesTest, AddTextureSpanWrapsWithoutSaturation) {
    textureBlock[3] = 10;
    textureBlock[4] = 200;
    block[static_cast<size_t>(20 * 320 + 50)] = 250;
    block[static_cast<size_t>(20 * 320 + 51)] = 100;
    AddTextureSpan(50, 51, 20, 3, 0, 4, 0, page, texture);
    EXPECT_EQ(At(50, 20), 4);
    EXPECT_EQ(At(51, 20), 44);
}

TEST_F(TrianglesTest, TextureTriangleMapsTheTexture) {
    // Texture coordinates equal to the screen coordinates reproduce the texture.
    for (int v = 0; v < 10; ++v)
        for (int u = 0; u < 10; ++u)
            textureBlock[static_cast<size_t>(v * 320 + u)] = static_cast<uint8_t>(10 * v + u + 1);
    TextureTriangle(0, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, 4, page, texture, 100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            int expected = 0;
            if (y < 4 && x <= 4 - y) expected = 10 * y + x + 1 + 100;
            if (y == 4 && x <= 1) expected = 41 + 100; // the single-point row, two pixels wide
            EXPECT_EQ(At(x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(SpanTableEmpty());

    // The additive filler adds the same texels (without an offset) onto what is there.
    AddTextureTriangle(0, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, 4, page, texture);
    EXPECT_EQ(At(2, 1), (2 * (10 + 2 + 1) + 100) % 256);
    EXPECT_EQ(At(0, 4), (2 * 41 + 100) % 256);
    EXPECT_TRUE(SpanTableEmpty());
}

TEST_F(TrianglesTest, SharedSpanTableIsEmptiedEvenAboveTheScreen) {
    textureBlock.fill(2);
    TextureTriangle(10, -60, 100, 40, 20, 30, 0, 0, 90, 100, 10, 90, page, texture, 0);
    EXPECT_TRUE(SpanTableEmpty());
    EXPECT_EQ(At(40, 0), 2); // row 0 runs from column 17 to 64
    EXPECT_EQ(At(80, 0), 0);
    EXPECT_NE(Written().size(), 0u);
    AddTextureTriangle(100, 150, 200, 250, 150, 199, 0, 0, 100, 100, 50, 60, page, texture);
    EXPECT_TRUE(SpanTableEmpty());
}

TEST_F(TrianglesTest, BadArgumentsStayInsideTheBuffers) {
    // Vertices far outside the screen's columns, texture coordinates far outside the texture
    // and edges too long for the 16-bit slopes: whatever is drawn stays inside the blocks (the
    // sanitizer build checks every access), and the shared table is left empty.
    textureBlock.fill(3);
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int16_t>(static_cast<int>((seed >> 8) % (2u * range + 1)) - range);
    };
    for (int i = 0; i < 300; ++i) {
        const int16_t c[12] = {next(2000),  next(400),   next(2000),  next(400),
                               next(2000),  next(400),   next(32767), next(32767),
                               next(32767), next(32767), next(32767), next(32767)};
        FlatTriangle(c[0], c[1], c[2], c[3], c[4], c[5], 1, page);
        GouraudTriangle(c[0], c[1], c[2], c[3], c[4], c[5], 0, 200, 100, page);
        TextureTriangle(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                        page, texture, 7);
        ASSERT_TRUE(SpanTableEmpty()) << i;
        AddTextureTriangle(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                           page, texture);
        ASSERT_TRUE(SpanTableEmpty()) << i;
    }
    for (int o = 64000; o < 65536; ++o)
        ASSERT_EQ(block[static_cast<size_t>(o)], 0) << o;
}
