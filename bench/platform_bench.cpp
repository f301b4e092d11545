// The platform's per-frame costs: presenting a frame, and one offline frame with music.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/data_files.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/capture/offline_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/shared/frame_image.h"
#include "platform/time_source.h"
#include "sound/music.h"
#include "support/s3m_builder.h"

namespace {
void FillScreen() {
    for (int i = 0; i < 256; ++i) {
        SetColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2),
                 static_cast<uint8_t>(255 - i));
    }
    for (uint32_t i = 0; i < PageBytes; ++i)
        Screen.Bytes[i] = static_cast<uint8_t>(i * 7);
}

// A clock on which a wait takes no time: each sleep moves it on by a whole display frame, so
// that ending a frame costs what the window does, not the frame's 1/70 s.
struct InstantTime final : TimeSource {
    int64_t Nanoseconds = 0;
    int64_t Now() override { return Nanoseconds; }
    void Sleep(int64_t) override { Nanoseconds += 1'000'000'000 / DisplayRate + 1; }
};

// A busy eight-channel module: a note on every channel every row.
std::vector<uint8_t> BusyModule() {
    TestModule module;
    module.Channels = 8;
    module.Orders = {0};
    module.Patterns.emplace_back();
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 8; ++channel) {
            module.Patterns[0].push_back({.Row = row,
                                          .Channel = channel,
                                          .Note = 0x30 + (row + channel) % 12,
                                          .Instrument = 1});
        }
    }
    return BuildS3m(module);
}
} // namespace

// Converting the 320 x 200 Screen through the DAC into display pixels.
static void BM_ConvertFrame(benchmark::State& state) {
    SetVideoMode(VideoMode::Vga320x200);
    FillScreen();
    const DisplayFrame frame = CurrentDisplayFrame();
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.Width) * frame.Height);
    for (auto _ : state) {
        ConvertFrame(frame, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetVideoMode(VideoMode::Text);
}
BENCHMARK(BM_ConvertFrame);

// Ending one frame in a window: DAC conversion, texture upload, scaling, the window's events
// (SDL's software renderer on its offscreen video driver, so that it runs without a display),
// on a clock that lets the frame's time pass at once.
static void BM_PresentFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    InstantTime time;
    LiveOptions options;
    options.Time = &time;
    auto backend = MakeSdlBackend(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    InstallPlatform(std::move(backend));
    SetVideoMode(VideoMode::Vga320x200);
    FillScreen();
    for (auto _ : state)
        Platform().EndFrame(CurrentDisplayFrame());
    SetVideoMode(VideoMode::Text);
    InstallPlatform(nullptr);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// One offline frame with music: 630 samples of an eight-channel module mixed.
static void BM_OfflineFrameWithMusic(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "trox-bench-music";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> bytes = BusyModule();
    std::ofstream(dir / "busy.s3m", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    DataDirectory = dir;
    std::string error;
    InstallPlatform(MakeOfflineBackend(OfflineOptions{}, error));
    SoundSetDefaults();
    SoundInit();
    ModuleHandle* module = ModuleLoad("busy.s3m", S3mPlayer);
    ModulePlay(module, 0);
    PlayerInfoRecord* info = nullptr;
    for (auto _ : state) {
        PlayerGetInfo(Player, info);
        WaitRetrace();
    }
    ModuleFree(module);
    SoundClose();
    InstallPlatform(nullptr);
    DataDirectory = ".";
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OfflineFrameWithMusic)->Unit(benchmark::kMicrosecond);
