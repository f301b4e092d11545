// Page copy: the yardstick every full-page operation is measured against.
#include <benchmark/benchmark.h>

#include "graphics/surface.h"

static void BM_CopyPage(benchmark::State& state) {
    SurfaceBlock a{}, b{};
    for (auto _ : state) {
        CopyPage(Surface{a.data()}, Surface{b.data()});
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_CopyPage);
