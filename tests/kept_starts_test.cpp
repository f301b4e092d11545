// The scene starts a seek keeps: a run that goes on from a kept scene start, as a jump back
// does, gives the frames, the samples and the passes of a seek from the show's start to the same
// scene bit for bit, whether the start kept is the scene's own or an earlier one, and whether
// the seek that kept it went to that scene or past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/capture/offline_backend.h"
#include "platform/seek_backend.h"
#include "program/options.h"
#include "program/trox.h"
#include "show/programme.h"
#include "show/run_show.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "show/timeline.h"
#include "sound/music.h"
#include "support/child_process.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace fs = std::filesystem;

namespace {
// What each run writes from the scene sought on: every pass on the timeline, the sound, and
// every seventh frame, for twenty seconds of the show.
constexpr uint64_t FramesRun = 1400;
constexpr uint64_t FrameEvery = 7;

OfflineOptions Outputs(const fs::path& dir) {
    OfflineOptions offline;
    offline.FramesDir = dir;
    offline.Every = FrameEvery;
    offline.Raw = true;
    offline.WavPath = dir / "sound.wav";
    offline.MaxFrames = FramesRun;
    return offline;
}

// Where a run writes: its outputs and its timeline.
struct RunOutputs {
    fs::path Dir;
    fs::path Timeline;
};

RunOutputs FreshOutputs(const std::string& name) {
    const fs::path dir = FreshFolder(name);
    const fs::path timeline = FreshFolder(name + "-timeline") / "timeline.txt";
    return {dir, timeline};
}

// In a child process: the program run with Seek (unseen from the show's start up to its
// --scene), which keeps the scene starts it can; then scene Scene from the show reset, as a
// jump back begins it (from the latest start kept), written to Into. "ok", or what went
// wrong.
std::string SeekThenJumpBack(const TroxOptions& seek, const std::string& scene,
                             const RunOutputs& into) {
    const ChildRun run = RunInChild([&] {
        if (const int code = RunTroxWith(seek); code != 0)
            return "the seek ended with " + std::to_string(code);
        ResetShow();
        std::string error;
        std::unique_ptr<PlatformBackend> offline = MakeOfflineBackend(Outputs(into.Dir), error);
        if (!offline || !OpenTimeline(into.Timeline.string(), true, error)) return error;
        InstallPlatform(MakeSeekingBackend(std::move(offline)));
        SetScorePlan({scene, ""});
        try {
            RunShow(ResumeNearestStart(ProgrammeIndex(scene)));
        } catch (const ShowInterrupted& interrupted) {
            if (interrupted.ExitCode != 0) return std::string("interrupted");
        }
        const bool complete = FinishTimeline(error) && Platform().CompleteOutputs();
        SoundClose();
        InstallPlatform(nullptr);
        return std::string(complete ? "ok" : "outputs not completed: " + error);
    });
    return run.Ended ? run.Result : "the child did not end: " + run.Errors;
}

// The timeline's lines from the one where scene Id begins (any scene for "").
std::vector<std::string> TimelineFrom(const fs::path& path, const std::string& id) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    bool begun = false;
    while (std::getline(in, line)) {
        begun = begun || line.find(" begin " + id) != std::string::npos;
        if (begun) lines.push_back(line);
    }
    return lines;
}

// The first line where two timelines part ("" when they are the same).
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(end)";
        const std::string right = i < b.size() ? b[i] : "(end)";
        if (left != right) return left + " | " + right;
    }
    return "";
}

// What differs between the files of two folders, byte for byte: the first few names ("" when
// they hold the same files).
std::string SameFiles(const fs::path& a, const fs::path& b) {
    std::string differences;
    size_t count = 0;
    int named = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        ++count;
        const fs::path other = b / entry.path().filename();
        const char* fault = !fs::exists(other)                          ? " missing; "
                            : ReadFile(entry.path()) != ReadFile(other) ? " differs; "
                                                                        : nullptr;
        if (fault != nullptr && ++named <= 4)
            differences += entry.path().filename().string() + fault;
    }
    if (count != static_cast<size_t>(std::distance(fs::directory_iterator(b), {})))
        differences += "the folders hold different numbers of files";
    return differences;
}

// Expects the run from a kept start (Resumed) to have written what the seek to Scene from the
// show's start (Seek) did: the frames, the sound, and every pass from the scene's first on.
void ExpectSameRun(const RunOutputs& seek, const RunOutputs& resumed, const std::string& scene) {
    // The title page ends the show sooner: seven seconds of it at least.
    EXPECT_GE(static_cast<size_t>(std::distance(fs::directory_iterator(seek.Dir), {})),
              FramesRun / FrameEvery / 2); // the frames and the sound
    EXPECT_EQ(SameFiles(seek.Dir, resumed.Dir), "");
    const std::vector<std::string> passes = TimelineFrom(seek.Timeline, scene);
    EXPECT_GE(passes.size(), FramesRun / 3);
    EXPECT_EQ(FirstDifference(passes, TimelineFrom(resumed.Timeline, scene)), "");
}

void Remove(const RunOutputs& outputs) {
    fs::remove_all(outputs.Dir);
    fs::remove_all(outputs.Timeline.parent_path());
}
} // namespace

// A jump back to the scene a seek went to goes on from the scene's own start: the music played
// again the longest before the main part's last, the main part's first on the pictures the
// opening left in the pages, the closing's first afresh in another mode.
TEST(KeptStarts, AJumpBackToTheSceneSoughtGoesOnFromItsOwnStart) {
    const fs::path data = DefaultShowData();
    for (const char* scene : {"main.1", "main.2", "main.3", "main.4", "main.5", "main.6", "main.7",
                              "main.8", "closing.credits", "closing.fades", "closing.title"}) {
        SCOPED_TRACE(scene);
        const RunOutputs seek = FreshOutputs(std::string("kept-seek-") + scene);
        const RunOutputs resumed = FreshOutputs(std::string("kept-resumed-") + scene);
        TroxOptions options;
        options.DataDir = data.string();
        options.StartScene = scene;
        options.RunOffline = true;
        options.Offline = Outputs(seek.Dir);
        options.TimelinePath = seek.Timeline.string();
        options.TimelineFrames = true;
        ASSERT_EQ(SeekThenJumpBack(options, scene, resumed), "ok");
        // The run from the kept start begins with the scene itself.
        const std::vector<std::string> lines = TimelineFrom(resumed.Timeline, "");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.front().ends_with(std::string(" begin ") + scene)) << lines.front();
        ExpectSameRun(seek, resumed, scene);
        Remove(seek);
        Remove(resumed);
    }
}

// A seek to the show's last scene draws nothing in the main part (the closing begins afresh):
// the starts it keeps there are only those no picture of an earlier scene reaches. A jump back
// into the main part then goes on from such a start, or from the show's, to the frames a seek
// to that scene has.
TEST(KeptStarts, StartsKeptBySeekingPastThemGiveTheSameRun) {
    const fs::path data = DefaultShowData();
    for (const char* scene : {"main.2", "main.7", "closing.fades"}) {
        SCOPED_TRACE(scene);
        const RunOutputs seek = FreshOutputs(std::string("past-seek-") + scene);
        const RunOutputs resumed = FreshOutputs(std::string("past-resumed-") + scene);
        const ShowRun reference = RunTroxProgram(
            {"--data", data.string(), "--scene", scene, "--offline", "--frames", seek.Dir.string(),
             "--every", std::to_string(FrameEvery), "--raw", "--wav",
             (seek.Dir / "sound.wav").string(), "--max-frames", std::to_string(FramesRun),
             "--timeline", seek.Timeline.string(), "--timeline-frames"});
        ASSERT_EQ(reference.ExitCode, 0) << reference.Output;
        TroxOptions past;
        past.DataDir = data.string();
        past.StartScene = Programme().back();
        past.RunOffline = true;
        past.Offline.MaxFrames = 1;
        ASSERT_EQ(SeekThenJumpBack(past, scene, resumed), "ok");
        ExpectSameRun(seek, resumed, scene);
        Remove(seek);
        Remove(resumed);
    }
}
