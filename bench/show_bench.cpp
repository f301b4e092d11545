// The whole default show, headless: offline (630 samples of music mixed a frame), no PNG, no
// WAV, every pass drawn, as seeking, video export and the tests run it. Reported as a multiple
// of the show's running time (counter xRealTime: show seconds per CPU second), with each
// scene's share of the CPU time and the share of the frame clock (mixing the music) printed as
// a table after the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/run_error.h"
#include "bench/copy_page_ratio.h"
#include "content/data_set.h"
#include "graphics/display.h"
#include "platform/capture/offline_backend.h"
#include "platform/platform.h"
#include "platform/time_source.h"
#include "program/options.h"
#include "program/trox.h"
#include "show/keyboard.h"
#include "show/programme.h"
#include "show/run_show.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {

// The default data set, written once per run into a folder of its own.
const std::filesystem::path& DefaultData() {
    static const std::filesystem::path dir = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("trox-show-bench-" + std::to_string(getpid()));
        content::WriteDataSet(path);
        return path;
    }();
    return dir;
}

// The monotonic clock, for splitting a run between its scenes frame by frame: reading it costs
// tens of nanoseconds, where the thread's CPU clock is a system call that costs over a
// microsecond on some virtual machines (twice a frame, that would be several per cent of what
// is measured). The run's total is taken from the CPU clock.
double WallNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Where the time of a run went, per scene: drawing its passes, and the frame clock at the end
// of each (mixing the frame's music, counting the frame).
struct SceneCost {
    double Drawing = 0, FrameClock = 0;
    uint64_t Frames = 0;
};

struct RunCosts {
    std::vector<std::string> Order; // scenes in the order they ran
    std::map<std::string, SceneCost> Scenes;
    SceneCost& Of(const std::string& id) {
        if (Scenes.find(id) == Scenes.end()) Order.push_back(id);
        return Scenes[id];
    }
};

// The offline backend, timing each frame: the time since the last frame ended goes to the
// scene that drew the frame, the time of ending it to the same scene's frame clock.
class TimedBackend final : public PlatformBackend {
  public:
    TimedBackend(std::unique_ptr<PlatformBackend> inner, RunCosts& costs)
        : Inner(std::move(inner)), Costs(costs), Mark(WallNanoseconds()) {}

    void DisplayModeChanged(int width, int height) override {
        Inner->DisplayModeChanged(width, height);
    }
    void EndFrame(const DisplayFrame& frame) override {
        const char* id = CurrentSceneId();
        SceneCost& cost = Costs.Of(id[0] != '\0' ? id : "(between scenes)");
        const double drawn = WallNanoseconds();
        cost.Drawing += drawn - Mark;
        Inner->EndFrame(frame);
        Mark = WallNanoseconds();
        cost.FrameClock += Mark - drawn;
        ++cost.Frames;
    }
    void Delay(int milliseconds) override { Inner->Delay(milliseconds); }
    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override {
        return Inner->OpenAudio(wanted);
    }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Inner->StartAudio(source, rate, framesPassed);
    }
    void CloseAudio() override { Inner->CloseAudio(); }
    uint64_t HeardSample() override { return Inner->HeardSample(); }
    bool AudioHeard() override { return Inner->AudioHeard(); }

  private:
    std::unique_ptr<PlatformBackend> Inner;
    RunCosts& Costs;
    double Mark;
};

// The show as the program runs it with --offline and no other option.
void RunWholeShow(RunCosts& costs) {
    ResetShow();
    AllowEscape = false;
    DataDirectory = DefaultData();
    std::string error;
    auto offline = MakeOfflineBackend(OfflineOptions{}, error);
    if (!offline) throw RunError{1, "offline backend", error};
    InstallPlatform(std::make_unique<TimedBackend>(std::move(offline), costs));
    SetScorePlan(ScorePlan{});
    RunShow();
    SoundClose();
    InstallPlatform(nullptr);
}

// Prints the run's total CPU time and each scene's share of it (the scenes' shares measured
// by the monotonic clock).
void PrintCosts(const RunCosts& costs, double total, double showSeconds) {
    std::fprintf(stderr, "\nWhole show: %.1f s of show in %.3f s of CPU: %.0f times real time\n",
                 showSeconds, total / 1e9, showSeconds / (total / 1e9));
    std::fprintf(stderr, "%-18s %8s %9s %9s %9s %12s\n", "scene", "frames", "share %", "draw %",
                 "clock %", "x real time");
    double measured = 0, clock = 0;
    for (const auto& [id, c] : costs.Scenes) {
        measured += c.Drawing + c.FrameClock;
        clock += c.FrameClock;
    }
    if (measured <= 0) return;
    for (const std::string& id : costs.Order) {
        const SceneCost& c = costs.Scenes.at(id);
        const double share = (c.Drawing + c.FrameClock) / measured;
        std::fprintf(stderr, "%-18s %8" PRIu64 " %9.1f %9.1f %9.1f %12.0f\n", id.c_str(), c.Frames,
                     100 * share, 100 * c.Drawing / measured, 100 * c.FrameClock / measured,
                     share > 0 ? (static_cast<double>(c.Frames) / 70) / (share * total / 1e9)
                               : 0.0);
    }
    std::fprintf(stderr, "frame clock (music mixing) overall: %.1f %%\n", 100 * clock / measured);
}

void BM_WholeShow(benchmark::State& state) {
    DefaultData();
    const SimdTierScope tier(static_cast<SimdLevel>(state.range(0)));
    for (auto _ : state) {
        RunCosts costs;
        const double start = ThreadCpuNanoseconds();
        try {
            RunWholeShow(costs);
        } catch (const RunError& failure) {
            state.SkipWithError(RunErrorText(failure).c_str());
            InstallPlatform(nullptr);
            return;
        }
        const double total = ThreadCpuNanoseconds() - start;
        uint64_t frames = 0;
        for (const auto& [id, cost] : costs.Scenes)
            frames += cost.Frames;
        const double showSeconds = static_cast<double>(frames) / 70;
        state.counters["xRealTime"] = showSeconds / (total / 1e9);
        state.counters["ShowSeconds"] = showSeconds;
        PrintCosts(costs, total, showSeconds);
    }
}
// Arguments: the vector tier cap (0 plain, 1 SSE2, 2 the best this machine has).
BENCHMARK(BM_WholeShow)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("tier")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A window's clock that passes a display frame at each wait, at once. Three seconds into the
// scene shown first it presses Back (to the start of the running scene, as it has run for more
// than two seconds), and it times the jump to the next frame shown, where the run ends.
struct JumpBackClock final : TimeSource {
    static constexpr int64_t FrameStep = 1'000'000'000 / DisplayRate + 1;
    int64_t Time = 0;
    uint64_t PressedAt = 0; // the show frame shown when Back was pressed (0: not yet)
    int64_t Pressed = 0, Landed = 0;

    int64_t Now() override { return Time; }
    void Sleep(int64_t) override {
        Time = (Time / FrameStep + 1) * FrameStep;
        if (PressedAt == 0 && FramesIntoScene() >= 3 * DisplayRate) {
            PressedAt = FramesShown;
            Pressed = SteadyTime().Now();
            RequestChapter(ChapterKey::Back);
        } else if (PressedAt != 0 && FramesShown < PressedAt) {
            // The show ran again and shows the scene's first frame.
            Landed = SteadyTime().Now();
            throw ShowInterrupted{};
        }
    }
};

// The jump a chapter key makes back to the start of a scene, in a window opened at that scene
// (its seek from the show's start kept the scene starts it passed): the show goes on unseen
// from the scene's own start, its music played again up to there. Timed in a window (an off-screen
// one, software rendered, the music mixed for SDL's dummy audio output as for a speaker), from the
// key to the scene's first frame shown, in wall-clock time.
void BM_JumpBackInWindow(benchmark::State& state) {
    const auto index = static_cast<size_t>(state.range(0));
    const std::string id(Programme().at(index));
    state.SetLabel(id);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        JumpBackClock clock;
        TroxOptions options;
        options.DataDir = DefaultData().string();
        options.StartScene = id;
        options.Live.Time = &clock;
        if (RunTroxWith(options) != 0 || clock.Landed == 0) {
            state.SkipWithError("the window run failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.Landed - clock.Pressed) / 1e9);
    }
}
// Arguments: the place in the programme of the scene: main.1, main.4 to main.8, the closing's.
BENCHMARK(BM_JumpBackInWindow)
    ->Arg(8)
    ->Arg(11)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Arg(16)
    ->Arg(17)
    ->Arg(18)
    ->ArgName("scene")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
