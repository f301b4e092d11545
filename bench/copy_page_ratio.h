// The page copy as a yardstick: reports a benchmark's time per iteration as a multiple of one
// CopyPage measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>

#include "base/simd_level.h"
#include "graphics/surface.h"

// CPU time of this thread in nanoseconds: what the ratios use, so that other processes on a
// busy machine do not inflate them.
inline double ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU nanoseconds of one CopyPage between two cached pages: the best of several timed batches,
// measured once per run.
inline double CopyPageNanoseconds() {
    static const double nanoseconds = [] {
        auto a = std::make_unique<SurfaceBlock>();
        auto b = std::make_unique<SurfaceBlock>();
        double best = 1e30;
        for (int batch = 0; batch < 50; ++batch) {
            const double start = ThreadCpuNanoseconds();
            for (int i = 0; i < 200; ++i) {
                CopyPage(Surface{a->data()}, Surface{b->data()});
                benchmark::DoNotOptimize(b->data());
                benchmark::ClobberMemory();
            }
            best = std::min(best, (ThreadCpuNanoseconds() - start) / 200);
        }
        return best;
    }();
    return nanoseconds;
}

// Runs Body as the benchmark's loop and adds the counter "xCopyPage": the mean CPU time of
// one Body divided by that of one CopyPage.
template <class Body> void RunAgainstCopyPage(benchmark::State& state, Body body) {
    const double copy = CopyPageNanoseconds();
    const double start = ThreadCpuNanoseconds();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double spent = ThreadCpuNanoseconds() - start;
    state.counters["xCopyPage"] = spent / static_cast<double>(state.iterations()) / copy;
    state.counters["CopyPageNs"] = copy;
}

// Caps the vector tier for the life of the scope (a benchmark's run), then restores it.
struct SimdTierScope {
    SimdLevel Saved;
    explicit SimdTierScope(SimdLevel cap) : Saved(LimitSimdLevel(cap)) {}
    ~SimdTierScope() { LimitSimdLevel(Saved); }
    SimdTierScope(const SimdTierScope&) = delete;
    SimdTierScope& operator=(const SimdTierScope&) = delete;
};
