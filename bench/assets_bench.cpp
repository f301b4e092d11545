// Loading each kind of data file at the size the show uses: a 320 x 200 picture, a 640 x 200
// wide picture, a 640 x 480 picture on the VESA screen and a 100-glyph font; and a screen of
// the closing credits' clipped text in row order, by the version the show uses and the plain
// one it must match; and the installed data folders from a long $XDG_DATA_DIRS.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/data_lookup.h"
#include "assets/font.h"
#include "assets/pcx.h"
#include "assets/reference/reference_assets.h"
#include "assets/vesa_picture.h"
#include "assets/vesa_text.h"
#include "graphics/surface.h"
#include "graphics/vesa.h"

namespace {

// A picture-like pixel stream: smooth gradients with a little noise, so that runs average a
// few pixels, as in a painted or rendered picture. Values 0..239.
std::vector<uint8_t> PicturePixels(int width, int height) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = (seed >> 28) == 0 ? 1 : 0;
            pixels.push_back(static_cast<uint8_t>(((x / 10 + y / 2) % 200 + noise * 20) % 240));
        }
    return pixels;
}

// A PCX file of the pixels: header, run-length data as a paint program writes it, palette.
std::vector<uint8_t> MakePcx(int width, int height) {
    const std::vector<uint8_t> pixels = PicturePixels(width, height);
    std::vector<uint8_t> file(128, 0);
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    file[8] = static_cast<uint8_t>((width - 1) & 0xFF);
    file[9] = static_cast<uint8_t>((width - 1) >> 8);
    file[10] = static_cast<uint8_t>((height - 1) & 0xFF);
    file[11] = static_cast<uint8_t>((height - 1) >> 8);
    file[65] = 1;
    file[66] = static_cast<uint8_t>(width & 0xFF);
    file[67] = static_cast<uint8_t>(width >> 8);
    for (size_t i = 0; i < pixels.size();) {
        size_t n = 1;
        while (i + n < pixels.size() && n < 63 && pixels[i + n] == pixels[i] &&
               (i + n) % width != 0)
            ++n;
        if (n > 1 || pixels[i] >= 0xC0) file.push_back(static_cast<uint8_t>(0xC0 + n));
        file.push_back(pixels[i]);
        i += n;
    }
    file.push_back(0x0C);
    for (int i = 0; i < 768; ++i)
        file.push_back(static_cast<uint8_t>(i * 7));
    return file;
}

// A font of 100 glyphs, 24 rows high and 4 to 19 columns wide, shaded 0..16.
std::vector<uint8_t> MakeFont() {
    std::vector<uint8_t> file(1068, 0);
    file[1] = 23;
    file[3] = 101;
    for (int i = 0; i < 768; ++i)
        file[300 + i] = static_cast<uint8_t>(i % 64);
    for (int g = 0; g < 100; ++g) {
        const int lastColumn = 3 + g % 16;
        file.push_back(static_cast<uint8_t>(32 + g));
        file.push_back(static_cast<uint8_t>(lastColumn));
        for (int p = 0; p < (lastColumn + 1) * 24; ++p)
            file.push_back(static_cast<uint8_t>((p * 5 + g) % 17));
    }
    return file;
}

void BM_LoadPicture(benchmark::State& state) {
    const std::vector<uint8_t> file = MakePcx(320, 200);
    auto block = std::make_unique<SurfaceBlock>();
    for (auto _ : state) {
        LoadPictureFromMemory(Surface{block->data()}, file.data(), file.size(), "bench.pcx", 255,
                              0);
        benchmark::DoNotOptimize(block->data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMicrosecond);

void BM_LoadWidePicture(benchmark::State& state) {
    const std::vector<uint8_t> file = MakePcx(640, 200);
    auto first = std::make_unique<SurfaceBlock>();
    auto second = std::make_unique<SurfaceBlock>();
    for (auto _ : state) {
        LoadWidePictureFromMemory(Surface{first->data()}, Surface{second->data()}, file.data(),
                                  file.size(), "bench.pcx", 255, 0);
        benchmark::DoNotOptimize(first->data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadWidePicture)->Unit(benchmark::kMicrosecond);

void BM_LoadVesaPicture(benchmark::State& state) {
    const std::vector<uint8_t> file = MakePcx(640, 480);
    InitVesa();
    for (auto _ : state) {
        LoadVesaPictureFromMemory(file.data(), file.size(), "bench.pcx", 238, 0);
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadVesaPicture)->Unit(benchmark::kMicrosecond);

void BM_LoadFont(benchmark::State& state) {
    const std::vector<uint8_t> file = MakeFont();
    FontRecord font;
    font.Name = "bench.fnt";
    for (auto _ : state) {
        LoadFontFromMemory(font, file.data(), file.size(), 0);
        benchmark::DoNotOptimize(font.Data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMicrosecond);

// Twelve lines of 30 glyphs (24 rows each) down a column of the screen, the top and bottom
// lines cut by its edges, as the credits scroll them.
void BM_VesaTextRows(benchmark::State& state, bool plain) {
    const std::vector<uint8_t> file = MakeFont();
    FontRecord font;
    font.Name = "bench.fnt";
    LoadFontFromMemory(font, file.data(), file.size(), 0);
    std::string line;
    for (int c = 0; c < 30; ++c)
        line.push_back(static_cast<char>(33 + (c * 7) % 90));
    InitVesa();
    const auto draw = plain ? Reference::VesaDrawTextRows : VesaDrawTextRows;
    for (auto _ : state) {
        for (int n = 0; n < 12; ++n)
            draw(420, static_cast<int16_t>(45 * n - 20), line, font, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_VesaTextRows, fast, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VesaTextRows, plain, true)->Unit(benchmark::kMicrosecond);

// The installed data folders from a $XDG_DATA_DIRS of N different folders, up to the largest
// environment the kernel passes (about 22,000 entries): each folder is listed once, in time
// linear in N (10,000 entries took 2.8 s when duplicates were looked for one by one).
void BM_InstalledDataDirsOfALongList(benchmark::State& state) {
    LookupInputs inputs;
    inputs.Home = "/home/viewer";
    for (int64_t i = 0; i < state.range(0); ++i)
        inputs.DataDirs += "/opt/app" + std::to_string(i) + "/share:";
    for (auto _ : state)
        benchmark::DoNotOptimize(InstalledDataDirs(inputs));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InstalledDataDirsOfALongList)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
