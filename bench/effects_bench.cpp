// The full-page 2D effects, each against one CopyPage of the same run (counter xCopyPage): the
// version the show uses (fast, on the best vector tier this machine has), the same capped at
// the SSE2 tier (sse2), and the plain version it must match byte for byte (plain).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/simd_level.h"
#include "base/tables.h"
#include "bench/copy_page_ratio.h"
#include "effects/blur_zoom.h"
#include "effects/reference/reference_effects.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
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

// The three versions of an effect: the public one on the best tier or on SSE2, and the plain.
enum class Version { Fast, Sse2, Plain };

// Runs Body (given the version's functions) against CopyPage, with the tier capped as asked.
template <class Body> void RunVersion(benchmark::State& state, Version version, Body body) {
    const SimdTierScope tier(version == Version::Sse2 ? SimdLevel::Sse2 : SimdLevel::Avx512);
    if (version == Version::Sse2 && AvailableSimdLevel() < SimdLevel::Sse2) {
        state.SkipWithError("no SSE2 tier on this machine");
        return;
    }
    RunAgainstCopyPage(state, [&] { body(version == Version::Plain); });
}

void BM_BlurPage(benchmark::State& state, Version version) {
    EffectPages pages;
    RunVersion(state, version,
               [&](bool plain) { plain ? Reference::BlurPage(pages.Dst) : BlurPage(pages.Dst); });
}

void BM_DiagonalBlurPage(benchmark::State& state, Version version) {
    EffectPages pages;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::DiagonalBlurPage(pages.Dst) : DiagonalBlurPage(pages.Dst);
    });
}

void BM_ZoomPage(benchmark::State& state, Version version) {
    EffectPages pages;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::ZoomPage(pages.Src, pages.Dst, 110, 200, 80)
              : ZoomPage(pages.Src, pages.Dst, 110, 200, 80);
    });
}

void BM_RotoZoom(benchmark::State& state, Version version) {
    EffectPages pages;
    int16_t angle = 0;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::RotoZoom(pages.Src, pages.Dst, angle, 1.3, 160, 100)
              : RotoZoom(pages.Src, pages.Dst, angle, 1.3, 160, 100);
        angle = static_cast<int16_t>(angle + 3);
    });
}

void BM_WavyRotoZoom(benchmark::State& state, Version version) {
    EffectPages pages;
    int16_t angle = 0;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::WavyRotoZoom(pages.Src, pages.Dst, angle, 0.9, 160, 100, angle)
              : WavyRotoZoom(pages.Src, pages.Dst, angle, 0.9, 160, 100, angle);
        angle = static_cast<int16_t>(angle + 3);
    });
}

// A quarter of the page: its ratio is for 15900 pixels.
void BM_WavyRotoQuadrant(benchmark::State& state, Version version) {
    EffectPages pages;
    int16_t angle = 0;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::WavyRotoQuadrant(pages.Src, pages.Dst, angle, 0.7, 80, 50, angle)
              : WavyRotoQuadrant(pages.Src, pages.Dst, angle, 0.7, 80, 50, angle);
        angle = static_cast<int16_t>(angle + 3);
    });
}

void BM_MirrorQuadrants(benchmark::State& state, Version version) {
    EffectPages pages;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::MirrorQuadrants(pages.Dst) : MirrorQuadrants(pages.Dst);
    });
}

void BM_RotoMaskAdd(benchmark::State& state, Version version) {
    EffectPages pages;
    int16_t angle = 0;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::RotoMaskAdd(pages.Src, pages.Dst, angle, 1.1, 160, 100)
              : RotoMaskAdd(pages.Src, pages.Dst, angle, 1.1, 160, 100);
        angle = static_cast<int16_t>(angle + 3);
    });
}

void BM_RippleCopy(benchmark::State& state, Version version) {
    EffectPages pages;
    uint16_t phase = 0;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::RippleCopy(phase, pages.Src, pages.Dst)
              : RippleCopy(phase, pages.Src, pages.Dst);
        ++phase;
    });
}

void BM_ScrollPair(benchmark::State& state, Version version) {
    EffectPages pages;
    // The strip Pages are the program's own Page1 and Page2, borrowed for the run.
    const Surface saved1 = Page1, saved2 = Page2;
    Page1 = pages.Src;
    Page2 = pages.Src;
    int16_t scroll = 1;
    RunVersion(state, version, [&](bool plain) {
        plain ? Reference::ScrollPair(pages.Dst, scroll) : ScrollPair(pages.Dst, scroll);
        scroll = static_cast<int16_t>(scroll % 600 + 1);
    });
    Page1 = saved1;
    Page2 = saved2;
}

#define EFFECT_VERSIONS(name)                                                                      \
    BENCHMARK_CAPTURE(name, fast, Version::Fast);                                                  \
    BENCHMARK_CAPTURE(name, sse2, Version::Sse2);                                                  \
    BENCHMARK_CAPTURE(name, plain, Version::Plain)

EFFECT_VERSIONS(BM_BlurPage);
EFFECT_VERSIONS(BM_DiagonalBlurPage);
EFFECT_VERSIONS(BM_ZoomPage);
EFFECT_VERSIONS(BM_RippleCopy);
EFFECT_VERSIONS(BM_ScrollPair);
EFFECT_VERSIONS(BM_MirrorQuadrants);
EFFECT_VERSIONS(BM_RotoZoom);
EFFECT_VERSIONS(BM_WavyRotoZoom);
EFFECT_VERSIONS(BM_WavyRotoQuadrant);
EFFECT_VERSIONS(BM_RotoMaskAdd);

} // namespace
