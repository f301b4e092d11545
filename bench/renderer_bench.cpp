// Object renderer: a closed torus of 1000 faces turning, drawn in every shading mode by the
// renderer the show uses (fast; sse2, capped at SSE2) and by the plain renderer it must match
// byte for byte (plain),
// each against one CopyPage of the same run (counter xCopyPage).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/tables.h"
#include "bench/copy_page_ratio.h"
#include "engine3d/object3d.h"
#include "engine3d/reference/reference_engine3d.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "tests/object3d_bytes.h"

namespace {

enum class Version { Fast, Sse2, Plain };

void BM_DrawObject(benchmark::State& state, Version version) {
    const bool plain = version == Version::Plain;
    const SimdTierScope tier(version == Version::Sse2 ? SimdLevel::Sse2 : SimdLevel::Avx512);
    BuildObjTables();
    static std::array<uint8_t, LineBufferBytes> line{};
    auto environment = std::make_unique<SurfaceBlock>();
    auto texture = std::make_unique<SurfaceBlock>();
    auto target = std::make_unique<SurfaceBlock>();
    uint32_t seed = 1;
    for (uint32_t i = 0; i < PageBytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        (*texture)[i] = static_cast<uint8_t>(seed >> 24);
        (*environment)[i] = static_cast<uint8_t>(seed >> 16);
    }
    uint8_t* const savedLine = LineBuffer;
    const Surface savedPage3 = Page3;
    LineBuffer = line.data();
    Page3 = Surface{environment->data()};

    Object3D torus;
    torus.FileName = "torus.o3d";
    torus.Scale = 256;
    LoadObjectBytes(torus, TorusBytes(55, 25, 25, 20));
    torus.CentreX = 160;
    torus.CentreY = 100;
    ShadingMode = static_cast<uint8_t>(state.range(0));
    FaceFraction = 1.0;
    SkipLastFace = false;

    const auto draw = plain ? Reference::DrawObject : DrawObject;
    RunAgainstCopyPage(state, [&] {
        torus.AngleX = static_cast<int16_t>(torus.AngleX + 3);
        torus.AngleY = static_cast<int16_t>(torus.AngleY + 2);
        torus.AngleZ = static_cast<int16_t>(torus.AngleZ + 1);
        draw(torus, Surface{target->data()}, Surface{texture->data()});
        benchmark::DoNotOptimize(target->data());
    });
    state.counters["Faces"] = static_cast<double>(torus.Faces.size());

    ShadingMode = 0;
    LineBuffer = savedLine;
    Page3 = savedPage3;
}

} // namespace

BENCHMARK_CAPTURE(BM_DrawObject, fast, Version::Fast)->DenseRange(0, 3)->Arg(8)->ArgName("mode");
BENCHMARK_CAPTURE(BM_DrawObject, sse2, Version::Sse2)->DenseRange(0, 3)->Arg(8)->ArgName("mode");
BENCHMARK_CAPTURE(BM_DrawObject, plain, Version::Plain)->DenseRange(0, 3)->Arg(8)->ArgName("mode");
