// Video export of the show: how many times faster than the show runs it is written to a file,
// and what the encoder's settings cost. Each run renders through ffmpeg as --video does.
//
//   trox_bench --benchmark_filter=Video
//
// Counters: "x_realtime" is the show's running time over the time the export took (above 1 is
// faster than real time); "MB" the size of the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/capture/ffmpeg_pipe.h"
#include "platform/capture/video_backend.h"
#include "program/trox.h"

namespace fs = std::filesystem;

namespace {
// The default data, written once by the content generator.
const fs::path& BenchData() {
    static const fs::path dir = [] {
        const fs::path folder = fs::temp_directory_path() / "trox-bench-video-data";
        fs::remove_all(folder);
        const std::string command =
            std::string("'") + TROX_CONTENT_TOOL + "' '" + folder.string() + "' >/dev/null";
        return std::system(command.c_str()) == 0 ? folder : fs::path{};
    }();
    return dir;
}

// The length of the video in File, as ffprobe reads it, in seconds.
double VideoSeconds(const fs::path& file) {
    const std::string command =
        "ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" + file.string() +
        "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return 0;
    char text[64] = "0";
    if (std::fgets(text, sizeof text, pipe) == nullptr) text[0] = 0;
    pclose(pipe);
    return std::atof(text);
}

// Exports the scenes First to Last (the whole show when First is empty) into File with
// libx264's Preset, timing each export.
void Export(benchmark::State& state, const std::string& file, const std::string& first,
            const std::string& last, const std::string& preset) {
    if (FindProgram("ffmpeg").empty()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const fs::path out = fs::temp_directory_path() / file;
    std::vector<std::string> words = {"trox", "--data", BenchData().string(), "--video",
                                      out.string()};
    if (!first.empty()) words.insert(words.end(), {"--scene", first, "--until", last});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    TroxOptions options;
    std::string error;
    if (!ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    options.Video.H264Preset = preset;
    double showSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (RunTroxWith(options) != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wallSeconds += seconds;
        showSeconds += VideoSeconds(out);
    }
    state.counters["x_realtime"] = showSeconds / wallSeconds;
    state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
    fs::remove(out);
}
} // namespace

// The whole default show to .mp4 at the default size (960x720), with the settings --video uses.
static void BM_VideoWholeShowMp4(benchmark::State& state) {
    Export(state, "trox-bench-whole.mp4", "", "", VideoOptions{}.H264Preset);
}
BENCHMARK(BM_VideoWholeShowMp4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// What libx264's speed presets cost and save, over the main part's first four scenes (CABAC
// on in all). Measured on two shared cores, encoding alone, per second of show: ultrafast 0.38
// CPU seconds, superfast 0.7, veryfast 1.25, medium 2.4; the files of ultrafast are about 1.6
// times those of veryfast at the same quality (SSIM 0.99 at CRF 18). Only ultrafast keeps the
// export at 3 times the show's speed on two cores, so --video uses it.
static void BM_VideoPresetMp4(benchmark::State& state, const char* preset) {
    Export(state, std::string("trox-bench-") + preset + ".mp4", "main.1", "main.4", preset);
}
BENCHMARK_CAPTURE(BM_VideoPresetMp4, ultrafast, "ultrafast")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VideoPresetMp4, superfast, "superfast")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VideoPresetMp4, veryfast, "veryfast")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VideoPresetMp4, faster, "faster")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VideoPresetMp4, medium, "medium")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The other two kinds of file over the same stretch.
static void BM_VideoOtherFormats(benchmark::State& state, const char* file) {
    Export(state, file, "main.1", "main.4", VideoOptions{}.H264Preset);
}
BENCHMARK_CAPTURE(BM_VideoOtherFormats, webm, "trox-bench.webm")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VideoOtherFormats, mkv_lossless, "trox-bench.mkv")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
