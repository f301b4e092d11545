// The full-page 2D effects, each against one CopyPage of the same run (counter xCopyPage).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/copy_page_ratio.h"
#include "effects/blur_zoom.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "base/tables.h"
#include "graphics/surface.h"

namespace {

// Two pages of varied content (a picture-like pattern with transparent and mask values) and
// the tables the effects read.
struct EffectPages {
    std::unique_ptr<SurfaceBlock> SrcBlock = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> DstBlock = std::make_unique<SurfaceBlock>();
    Surface Src{SrcBlock->data()}, Dst{DstBlock->data()};
    EffectPages() {
        BuildTrigTables();
        BuildRippleTables();
        uint32_t seed = 7;
        for (uint32_t o = 0; o < PageBytes; ++o) {
            seed = seed * 1664525u + 1013904223u;
            (*SrcBlock)[o] = static_cast<uint8_t>((o % 320 + o / 320) / 2 + (seed >> 29));
            (*DstBlock)[o] = static_cast<uint8_t>(seed >> 24);
        }
    }
};

void BM_BlurPage(benchmark::State& state) {
    EffectPages pages;
    RunAgainstCopyPage(state, [&] { BlurPage(pages.Dst); });
}
BENCHMARK(BM_BlurPage);

void BM_DiagonalBlurPage(benchmark::State& state) {
    EffectPages pages;
    RunAgainstCopyPage(state, [&] { DiagonalBlurPage(pages.Dst); });
}
BENCHMARK(BM_DiagonalBlurPage);

void BM_ZoomPage(benchmark::State& state) {
    EffectPages pages;
    RunAgainstCopyPage(state, [&] { ZoomPage(pages.Src, pages.Dst, 110, 200, 80); });
}
BENCHMARK(BM_ZoomPage);

void BM_RotoZoom(benchmark::State& state) {
    EffectPages pages;
    int16_t angle = 0;
    RunAgainstCopyPage(state, [&] {
        RotoZoom(pages.Src, pages.Dst, angle, 1.3, 160, 100);
        angle = static_cast<int16_t>(angle + 3);
    });
}
BENCHMARK(BM_RotoZoom);

void BM_WavyRotoZoom(benchmark::State& state) {
    EffectPages pages;
    int16_t angle = 0;
    RunAgainstCopyPage(state, [&] {
        WavyRotoZoom(pages.Src, pages.Dst, angle, 0.9, 160, 100, angle);
        angle = static_cast<int16_t>(angle + 3);
    });
}
BENCHMARK(BM_WavyRotoZoom);

void BM_WavyRotoQuadrantAndMirror(benchmark::State& state) {
    EffectPages pages;
    int16_t angle = 0;
    RunAgainstCopyPage(state, [&] {
        WavyRotoQuadrant(pages.Src, pages.Dst, angle, 0.7, 80, 50, angle);
        MirrorQuadrants(pages.Dst);
        angle = static_cast<int16_t>(angle + 3);
    });
}
BENCHMARK(BM_WavyRotoQuadrantAndMirror);

void BM_RotoMaskAdd(benchmark::State& state) {
    EffectPages pages;
    int16_t angle = 0;
    RunAgainstCopyPage(state, [&] {
        RotoMaskAdd(pages.Src, pages.Dst, angle, 1.1, 160, 100);
        angle = static_cast<int16_t>(angle + 3);
    });
}
BENCHMARK(BM_RotoMaskAdd);

void BM_RippleCopy(benchmark::State& state) {
    EffectPages pages;
    uint16_t phase = 0;
    RunAgainstCopyPage(state, [&] { RippleCopy(phase++, pages.Src, pages.Dst); });
}
BENCHMARK(BM_RippleCopy);

void BM_ScrollPair(benchmark::State& state) {
    EffectPages pages;
    // The strip Pages are the program's own Page1 and Page2, borrowed for the run.
    const Surface saved1 = Page1, saved2 = Page2;
    Page1 = pages.Src;
    Page2 = pages.Src;
    int16_t scroll = 1;
    RunAgainstCopyPage(state, [&] {
        ScrollPair(pages.Dst, scroll);
        scroll = static_cast<int16_t>(scroll % 600 + 1);
    });
    Page1 = saved1;
    Page2 = saved2;
}
BENCHMARK(BM_ScrollPair);

} // namespace
