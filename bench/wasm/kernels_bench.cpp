// The page kernels in the browser, each under the plain tier and the SIMD128 tier, side by side:
// what a SIMD128 twin gains over the plain code the compiler auto-vectorises, and that a routine
// without a twin runs the same under both. Each figure is the best of many short batches, so a
// loaded machine shows the uncontended speed. Run in Chromium by bench/web_kernels_bench.js.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "base/simd_level.h"
#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace {

SurfaceBlock SourceBlock{}, TargetBlock{};
std::array<uint8_t, LineBufferBytes> Line{};

// Microseconds per call of Run, the best of Batches batches of Calls calls.
double Best(const std::function<void()>& run, int calls, int batches) {
    double best = 1e300;
    for (int b = 0; b < batches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            run();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls);
    }
    return best;
}

// A triangle's corners and texture coordinates.
struct Corners {
    std::array<int16_t, 12> P;
};

} // namespace

int main() {
    BuildTrigTables();
    BuildRippleTables();
    LineBuffer = Line.data();
    std::mt19937 random(1);
    for (uint32_t o = 0; o < PageBytes; ++o) {
        SourceBlock[o] = static_cast<uint8_t>(random());
        TargetBlock[o] = static_cast<uint8_t>(random());
    }
    const Surface src{SourceBlock.data()}, dst{TargetBlock.data()};
    // Triangles of the sizes the objects show: 4 to 44 pixels across, on the screen.
    std::vector<Corners> triangles(2000);
    for (Corners& t : triangles) {
        const int cx = static_cast<int>(random() % 280) + 20,
                  cy = static_cast<int>(random() % 160) + 20;
        const int size = static_cast<int>(random() % 40) + 4;
        for (int k = 0; k < 3; ++k) {
            t.P[2 * k] = static_cast<int16_t>(cx + static_cast<int>(random() % (2 * size)) - size);
            t.P[2 * k + 1] =
                static_cast<int16_t>(cy + static_cast<int>(random() % (2 * size)) - size);
        }
        for (int k = 6; k < 12; ++k)
            t.P[k] = static_cast<int16_t>(random() % 100 + 20);
    }
    uint16_t phase = 0;
    struct Kernel {
        const char* Name;
        std::function<void()> Run;
        int Calls;
    };
    const std::vector<Kernel> kernels = {
        {"BlurPage", [&] { BlurPage(dst); }, 40},
        {"DiagonalBlurPage", [&] { DiagonalBlurPage(dst); }, 40},
        {"ZoomPage", [&] { ZoomPage(src, dst, 100, 160, 100); }, 200},
        {"RotoZoom", [&] { RotoZoom(src, dst, 50, 1.3, 160, 100); }, 40},
        {"WavyRotoZoom",
         [&] { WavyRotoZoom(src, dst, 50, 1.3, 160, 100, static_cast<int16_t>(++phase)); }, 40},
        {"RippleCopy", [&] { RippleCopy(++phase, src, dst); }, 200},
        {"MirrorQuadrants", [&] { MirrorQuadrants(dst); }, 400},
        {"TextureTriangle x2000",
         [&] {
             for (const Corners& t : triangles)
                 TextureTriangle(t.P[0], t.P[1], t.P[2], t.P[3], t.P[4], t.P[5], t.P[6], t.P[7],
                                 t.P[8], t.P[9], t.P[10], t.P[11], dst, src, 3);
         },
         3},
        {"FlatTriangle x2000",
         [&] {
             for (const Corners& t : triangles)
                 FlatTriangle(t.P[0], t.P[1], t.P[2], t.P[3], t.P[4], t.P[5], 7, dst);
         },
         5},
    };
    std::printf("%-22s %12s %12s %8s\n", "kernel", "plain us", "simd128 us", "gain");
    for (const Kernel& kernel : kernels) {
        double plain = 1e300, simd = 1e300;
        // The tiers take turns, so a burst of load on the machine meets both alike.
        for (int round = 0; round < 4; ++round) {
            LimitSimdLevel(SimdLevel::Plain);
            plain = std::min(plain, Best(kernel.Run, kernel.Calls, 10));
            LimitSimdLevel(SimdLevel::Simd128);
            simd = std::min(simd, Best(kernel.Run, kernel.Calls, 10));
        }
        std::printf("%-22s %12.1f %12.1f %7.2fx\n", kernel.Name, plain, simd, plain / simd);
    }
    std::printf("end\n");
    return 0;
}
