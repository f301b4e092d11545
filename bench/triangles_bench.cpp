// Screen-filling triangles against one CopyPage of the same run (counter xCopyPage).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/copy_page_ratio.h"
#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace {

struct TrianglePages {
    std::unique_ptr<SurfaceBlock> TextureBlock = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> TargetBlock = std::make_unique<SurfaceBlock>();
    std::array<uint8_t, LineBufferBytes> Line{};
    uint8_t* SavedLine = LineBuffer;
    Surface Texture{TextureBlock->data()}, Target{TargetBlock->data()};
    TrianglePages() {
        LineBuffer = Line.data();
        for (uint32_t o = 0; o < PageBytes; ++o)
            (*TextureBlock)[o] = static_cast<uint8_t>(o * 7 + o / 320);
    }
    ~TrianglePages() { LineBuffer = SavedLine; }
};

void BM_FlatTriangleScreen(benchmark::State& state) {
    TrianglePages pages;
    RunAgainstCopyPage(state, [&] {
        FlatTriangle(0, 0, 319, 0, 0, 199, 3, pages.Target);
        FlatTriangle(319, 0, 319, 199, 0, 199, 4, pages.Target);
    });
}
BENCHMARK(BM_FlatTriangleScreen);

void BM_GouraudTriangleScreen(benchmark::State& state) {
    TrianglePages pages;
    RunAgainstCopyPage(state, [&] {
        GouraudTriangle(0, 0, 319, 0, 0, 199, 10, 100, 60, pages.Target);
        GouraudTriangle(319, 0, 319, 199, 0, 199, 100, 40, 60, pages.Target);
    });
}
BENCHMARK(BM_GouraudTriangleScreen);

// The texture fillers take edges of at most 127 pixels, so the screen is filled with a grid of
// 5 x 4 cells of 64 x 50 pixels, two triangles each (40 triangles).
template <bool Add> void TextureGrid(const TrianglePages& pages) {
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 5; ++cx) {
            const auto x0 = static_cast<int16_t>(cx * 64), y0 = static_cast<int16_t>(cy * 50);
            const auto x1 = static_cast<int16_t>(x0 + 63), y1 = static_cast<int16_t>(y0 + 49);
            const int16_t u0 = 20, v0 = 30, u1 = 120, v1 = 110;
            if constexpr (Add) {
                AddTextureTriangle(x0, y0, x1, y0, x0, y1, u0, v0, u1, v0, u0, v1, pages.Target,
                                   pages.Texture);
                AddTextureTriangle(x1, y0, x1, y1, x0, y1, u1, v0, u1, v1, u0, v1, pages.Target,
                                   pages.Texture);
            } else {
                TextureTriangle(x0, y0, x1, y0, x0, y1, u0, v0, u1, v0, u0, v1, pages.Target,
                                pages.Texture, 64);
                TextureTriangle(x1, y0, x1, y1, x0, y1, u1, v0, u1, v1, u0, v1, pages.Target,
                                pages.Texture, 64);
            }
        }
}

void BM_TextureTriangleScreen(benchmark::State& state) {
    TrianglePages pages;
    RunAgainstCopyPage(state, [&] { TextureGrid<false>(pages); });
}
BENCHMARK(BM_TextureTriangleScreen);

void BM_AddTextureTriangleScreen(benchmark::State& state) {
    TrianglePages pages;
    RunAgainstCopyPage(state, [&] { TextureGrid<true>(pages); });
}
BENCHMARK(BM_AddTextureTriangleScreen);

} // namespace
