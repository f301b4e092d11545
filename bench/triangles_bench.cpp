// Screen-filling triangles against one CopyPage of the same run (counter xCopyPage): the
// fillers the show uses (fast, on the best vector tier; sse2, capped at SSE2) and the plain
// fillers they must match byte for byte (plain).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/copy_page_ratio.h"
#include "engine3d/reference/reference_engine3d.h"
#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace {

// Owns a texture page and a target page, and points the global LineBuffer at its own Line for as
// long as it lives; the destructor puts the old pointer back.
struct TrianglePages {
    std::unique_ptr<SurfaceBlock> TextureBlock = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> TargetBlock = std::make_unique<SurfaceBlock>();
    std::array<uint8_t, LineBufferBytes> Line{};
    // Members are initialised before the constructor body runs, so this captures the LineBuffer in
    // use before the body replaces it.
    uint8_t* SavedLine = LineBuffer;
    Surface Texture{TextureBlock->data()}, Target{TargetBlock->data()};
    TrianglePages() {
        LineBuffer = Line.data();
        // Fills the texture with a varied pattern. For example, o = 321 gives 2247 + 1 = 2248,
        // which is stored as 2248 mod 256 = 200.
        for (uint32_t o = 0; o < PageBytes; ++o)
            (*TextureBlock)[o] = static_cast<uint8_t>(o * 7 + o / 320);
    }
    // Restoring the saved pointer relies on objects being destroyed in reverse order if two of
    // these ever overlap.
    ~TrianglePages() { LineBuffer = SavedLine; }
};

enum class Version { Fast, Sse2, Plain };

// Fast is capped at the AVX-512 tier, which leaves the best tier the machine has. Body receives
// true only for Plain, and then picks the Reference fillers.
template <class Body> void RunVersion(benchmark::State& state, Version version, Body body) {
    const SimdTierScope tier(version == Version::Sse2 ? SimdLevel::Sse2 : SimdLevel::Avx512);
    RunAgainstCopyPage(state, [&] { body(version == Version::Plain); });
}

void BM_FlatTriangleScreen(benchmark::State& state, Version version) {
    TrianglePages pages;
    RunVersion(state, version, [&](bool plain) {
        const auto fill = plain ? Reference::FlatTriangle : FlatTriangle;
        // These two triangles share the diagonal from (319, 0) to (0, 199), so together they cover
        // the whole 320 x 200 page, in colours 3 and 4.
        fill(0, 0, 319, 0, 0, 199, 3, pages.Target);
        fill(319, 0, 319, 199, 0, 199, 4, pages.Target);
    });
}

void BM_GouraudTriangleScreen(benchmark::State& state, Version version) {
    TrianglePages pages;
    RunVersion(state, version, [&](bool plain) {
        const auto fill = plain ? Reference::GouraudTriangle : GouraudTriangle;
        // This is the same two-triangle split of the page, with one shade value given per vertex.
        fill(0, 0, 319, 0, 0, 199, 10, 100, 60, pages.Target);
        fill(319, 0, 319, 199, 0, 199, 100, 40, 60, pages.Target);
    });
}

// The texture fillers take edges of at most 127 pixels, so the screen is filled with a grid of
// 5 x 4 cells of 64 x 50 pixels, two triangles each (40 triangles, 2000 rows).
template <bool Add> void TextureGrid(const TrianglePages& pages, bool plain) {
    const auto texture = plain ? Reference::TextureTriangle : TextureTriangle;
    const auto add = plain ? Reference::AddTextureTriangle : AddTextureTriangle;
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 5; ++cx) {
            // For the last cell (cx = 4, cy = 3), x0 = 256, x1 = 319, y0 = 150 and y1 = 199, so
            // the grid reaches the page's last column and last row.
            const auto x0 = static_cast<int16_t>(cx * 64), y0 = static_cast<int16_t>(cy * 50);
            const auto x1 = static_cast<int16_t>(x0 + 63), y1 = static_cast<int16_t>(y0 + 49);
            // Every cell maps the same texture square, which is 100 texels on a side and so within
            // the 127-pixel edge limit.
            const int16_t u0 = 20, v0 = 30, u1 = 120, v1 = 110;
            if constexpr (Add) {
                add(x0, y0, x1, y0, x0, y1, u0, v0, u1, v0, u0, v1, pages.Target, pages.Texture);
                add(x1, y0, x1, y1, x0, y1, u1, v0, u1, v1, u0, v1, pages.Target, pages.Texture);
            } else {
                texture(x0, y0, x1, y0, x0, y1, u0, v0, u1, v0, u0, v1, pages.Target, pages.Texture,
                        64);
                texture(x1, y0, x1, y1, x0, y1, u1, v0, u1, v1, u0, v1, pages.Target, pages.Texture,
                        64);
            }
        }
}

void BM_TextureTriangleScreen(benchmark::State& state, Version version) {
    TrianglePages pages;
    RunVersion(state, version, [&](bool plain) { TextureGrid<false>(pages, plain); });
}

void BM_AddTextureTriangleScreen(benchmark::State& state, Version version) {
    TrianglePages pages;
    RunVersion(state, version, [&](bool plain) { TextureGrid<true>(pages, plain); });
}

// Registers each benchmark three times, with the name suffixes fast, sse2 and plain.
#define TRIANGLE_VERSIONS(name)                                                                    \
    BENCHMARK_CAPTURE(name, fast, Version::Fast);                                                  \
    BENCHMARK_CAPTURE(name, sse2, Version::Sse2);                                                  \
    BENCHMARK_CAPTURE(name, plain, Version::Plain)

TRIANGLE_VERSIONS(BM_FlatTriangleScreen);
TRIANGLE_VERSIONS(BM_GouraudTriangleScreen);
TRIANGLE_VERSIONS(BM_TextureTriangleScreen);
TRIANGLE_VERSIONS(BM_AddTextureTriangleScreen);

} // namespace
