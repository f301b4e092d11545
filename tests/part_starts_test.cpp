// The part starts a seek keeps: a run that goes on from the start of the main part or of the
// closing, as kept by a seek from the show's start, gives the frames, the samples and the
// passes of that seek bit for bit.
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

// The timeline's lines from the one where scene Id begins.
std::vector<std::string> TimelineFrom(const fs::path& path, const std::string& id) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    bool begun = false;
    while (std::getline(in, line)) {
        begun = begun || line.ends_with(" begin " + id);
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
} // namespace

TEST(PartStarts, ARunFromAKeptPartStartGivesTheSeeksFramesAndSamples) {
    const fs::path data = DefaultShowData();
    // Each scene sought and the part whose start the second run goes on from: the main part's
    // first scene goes on from the pictures the opening left in the pages; the closing's first
    // begins afresh in another mode.
    const struct {
        const char* Scene;
        ShowPart From;
    } cases[] = {
        {"main.1", ShowPart::Main},
        {"main.7", ShowPart::Main},
        {"closing.credits", ShowPart::Closing},
        {"closing.title", ShowPart::Closing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scene);
        const fs::path seek = FreshFolder(std::string("part-seek-") + c.Scene);
        const fs::path resumed = FreshFolder(std::string("part-resumed-") + c.Scene);
        const fs::path timelines = FreshFolder(std::string("part-timelines-") + c.Scene);
        const ChildRun run = RunInChild([&] {
            // The seek from the show's start, as --scene runs it: it keeps the part starts it
            // passes.
            TroxOptions options;
            options.DataDir = data.string();
            options.StartScene = c.Scene;
            options.RunOffline = true;
            options.Offline = Outputs(seek);
            options.TimelinePath = (timelines / "seek.txt").string();
            options.TimelineFrames = true;
            if (const int code = RunTroxWith(options); code != 0)
                return "the seek ended with " + std::to_string(code);

            // The same scene again, from the show reset, as a jump back begins it.
            ResetShow();
            std::string error;
            std::unique_ptr<PlatformBackend> offline = MakeOfflineBackend(Outputs(resumed), error);
            if (!offline || !OpenTimeline((timelines / "resumed.txt").string(), true, error))
                return error;
            InstallPlatform(MakeSeekingBackend(std::move(offline)));
            SetScorePlan({c.Scene, ""});
            const ShowPart from = ResumeNearestPartStart(ProgrammeIndex(c.Scene));
            if (from != c.From) return std::string("went on from another part");
            try {
                RunShow(from);
            } catch (const ShowInterrupted& interrupted) {
                if (interrupted.ExitCode != 0) return std::string("interrupted");
            }
            const bool complete = FinishTimeline(error) && Platform().CompleteOutputs();
            SoundClose();
            InstallPlatform(nullptr);
            return std::string(complete ? "ok" : "outputs not completed");
        });
        ASSERT_TRUE(run.Ended) << run.Errors;
        ASSERT_EQ(run.Result, "ok") << run.Errors;
        // The title page ends the show sooner: seven seconds of it at least.
        EXPECT_GE(static_cast<size_t>(std::distance(fs::directory_iterator(seek), {})),
                  FramesRun / FrameEvery / 2); // the frames and the sound
        EXPECT_EQ(SameFiles(seek, resumed), "");
        const std::vector<std::string> passes = TimelineFrom(timelines / "seek.txt", c.Scene);
        EXPECT_GE(passes.size(), FramesRun / 3);
        EXPECT_EQ(FirstDifference(passes, TimelineFrom(timelines / "resumed.txt", c.Scene)), "");
        for (const fs::path& dir : {seek, resumed, timelines})
            fs::remove_all(dir);
    }
}
