// The live frame clock under a clock the test controls: frames follow the sound heard, a late
// pass drops frames and says so, a pause resumes exactly where it stopped, and a stalled output
// holds the picture rather than letting it run ahead of the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/shared/frame_clock.h"
#include "support/child_process.h"

namespace {
constexpr int Rate = 44100;
constexpr int64_t Ms = 1'000'000;
constexpr int64_t Second = 1000 * Ms;
constexpr int OutputPeriod = 441; // the output takes 10 ms of sound at a time

// Samples that count up (never 0, so that silence shows among them).
struct CountingSource final : AudioSource {
    uint32_t Next = 0;
    void Mix(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) {
            const auto value = static_cast<int16_t>(Next++ % 30000 + 1);
            stereo[2 * i] = value;
            stereo[2 * i + 1] = value;
        }
    }
};

// Time that passes only when the test says so, with an audio output that takes a buffer every
// 10 ms of it, as SDL's audio thread does: silence while paused, nothing while stalled.
struct ControlledTime final : TimeSource {
    int64_t Time = Second;
    FrameClock* Output = nullptr; // the clock the output reports to; nullptr: no output
    AudioSource* Source = nullptr;
    int64_t NextTake = Second;
    bool Stalled = false;
    std::vector<int16_t> Played; // what the output played, one channel

    int64_t Now() override { return Time; }
    void Sleep(int64_t nanoseconds) override { Advance(nanoseconds); }
    void Advance(int64_t nanoseconds) {
        const int64_t until = Time + nanoseconds;
        while (Output != nullptr && NextTake <= until) {
            Time = NextTake;
            Take();
            NextTake += OutputPeriod * Second / Rate;
        }
        Time = until;
    }
    void Take() {
        if (Stalled) return;
        if (Output->Paused()) {
            Played.insert(Played.end(), OutputPeriod, 0);
            return;
        }
        std::vector<int16_t> buffer(2 * OutputPeriod);
        Source->Mix(buffer.data(), OutputPeriod);
        for (int i = 0; i < OutputPeriod; ++i)
            Played.push_back(buffer[2 * i]);
        Output->AudioTaken(OutputPeriod);
    }
};

struct Script {
    bool Output = true;
    int Passes = 300;
    std::function<int64_t(int)> PassTime = [](int) { return 5 * Ms; };
    int64_t PauseAt = -1, PauseFor = 0; // from the start
    int64_t StallAt = -1, StallFor = 0;
    int AudioDelay = 0; // milliseconds
};

struct Played {
    std::vector<uint64_t> Passed; // frames counted at the end of each pass
    std::vector<uint64_t> Heard;  // the sample heard as each pass begins (what it reads)
    std::vector<int64_t> ShownAt; // when each pass's frame ended, from the start
    int64_t Latency = 0;          // the output's latency as the clock measured it last
    std::vector<int16_t> Sound;   // what the output played
    uint64_t Taken = 0;           // samples taken from the source
    uint64_t Dropped = 0;
    bool Lost = false;       // the output was given up as gone
    bool RanAhead = false;   // a frame was counted before the sound reached it
    int64_t LongestWait = 0; // the longest a frame waited for its time
};

// Plays Script's passes against the frame clock, as the live backend does.
Played Play(const Script& script) {
    ControlledTime time;
    CountingSource source;
    FrameClock clock(time);
    Played played;
    if (script.Output) {
        time.Output = &clock;
        time.Source = &source;
    }
    clock.Start(&source, Rate, 0, script.Output, OutputPeriod);
    clock.SetAudioDelay(script.AudioDelay);
    const int64_t start = time.Time;
    const auto within = [&](int64_t at, int64_t length) {
        return at >= 0 && time.Time - start >= at && time.Time - start < at + length;
    };
    // What the window does while a frame waits: the pause key, the output's state.
    const auto idle = [&] {
        if (within(script.PauseAt, script.PauseFor)) {
            clock.Pause();
        } else if (clock.Paused()) {
            clock.Resume();
        }
        time.Stalled = within(script.StallAt, script.StallFor);
        if (clock.OutputSilent()) {
            time.Output = nullptr;
            clock.LoseOutput();
            played.Lost = true;
        }
    };
    uint64_t counted = 0;
    for (int pass = 0; pass < script.Passes; ++pass) {
        played.Heard.push_back(clock.HeardSample());
        time.Advance(script.PassTime(pass));
        const int64_t waitFrom = time.Time;
        const uint64_t passed = clock.WaitForNextFrame(idle);
        played.LongestWait = std::max(played.LongestWait, time.Time - waitFrom);
        counted += passed;
        played.Passed.push_back(passed);
        played.ShownAt.push_back(time.Time - start);
        if (counted * (Rate / 70) > clock.HeardSample()) played.RanAhead = true;
    }
    played.Sound = time.Played;
    played.Taken = source.Next;
    played.Dropped = clock.DroppedFrames();
    played.Latency = clock.LatencyNanoseconds();
    return played;
}

uint64_t Sum(const std::vector<uint64_t>& values) {
    uint64_t sum = 0;
    for (uint64_t v : values)
        sum += v;
    return sum;
}
} // namespace

// A frame is dropped when a pass ends after the frame that followed its own was due: that
// frame is never shown, and FrameCount jumps over it. A pass that is late by less than a frame
// is shown late, and the next pass makes up for it.
TEST(FrameClock, PassesWithinTheirFrameDropNothingAndLateOnesLetTheCountJump) {
    struct Case {
        const char* What;
        std::function<int64_t(int)> PassTime;
        uint64_t Dropped;
    } cases[] = {
        {"every pass well within its frame", [](int) { return 5 * Ms; }, 0},
        {"every pass just within", [](int) { return 13 * Ms; }, 0},
        {"three passes late by less than a frame",
         [](int pass) { return pass % 100 == 50 ? 20 * Ms : 5 * Ms; }, 0},
        {"one pass of 40 ms", [](int pass) { return pass == 100 ? 40 * Ms : 5 * Ms; }, 1},
        {"one pass of 100 ms", [](int pass) { return pass == 100 ? 100 * Ms : 5 * Ms; }, 6},
        // 300 passes of 20 ms: 6 s, 420 frames, every pass shown.
        {"every pass 20 ms", [](int) { return 20 * Ms; }, 120},
    };
    for (bool output : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + (output ? ", with an output" : ", silent"));
            Script script;
            script.Output = output;
            script.PassTime = c.PassTime;
            const Played played = Play(script);
            // (With an output the clock starts a buffer late: a frame fewer may pass.)
            EXPECT_LE(played.Dropped, c.Dropped);
            EXPECT_GE(played.Dropped + (output ? 1 : 0), c.Dropped);
            // Every frame that passed was counted once: the frames dropped are those a pass
            // let jump.
            EXPECT_EQ(Sum(played.Passed) - played.Passed.size(), played.Dropped);
            EXPECT_FALSE(played.RanAhead);
            // The music went on at its pace: about 630 samples a frame counted.
            const double perFrame = static_cast<double>(played.Heard.back()) /
                                    (Sum(played.Passed) - played.Passed.back());
            EXPECT_NEAR(perFrame, 630, 630 * 0.02);
        }
    }
}

TEST(FrameClock, APauseResumesExactlyWhereTheShowStopped) {
    for (bool output : {true, false}) {
        SCOPED_TRACE(output ? "with an output" : "silent");
        Script plain;
        plain.Output = output;
        Script paused = plain;
        paused.PauseAt = 1234 * Ms;
        paused.PauseFor = 777 * Ms;
        const Played a = Play(plain), b = Play(paused);

        // The pause held the show: one wait lasted it out, counting no frame more.
        EXPECT_LT(a.LongestWait, 25 * Ms); // (the first frame waits for the output too)
        EXPECT_GE(b.LongestWait, 760 * Ms);
        EXPECT_EQ(a.Passed, b.Passed); // so FrameCount went the same way, frame by frame
        EXPECT_EQ(b.Dropped, 0u);
        EXPECT_FALSE(b.RanAhead);
        // The sound each pass reads is the same; with an output, the one pass that resumes may
        // see the buffer the output took before it stopped a little sooner.
        ASSERT_EQ(a.Heard.size(), b.Heard.size());
        int differ = 0;
        for (size_t i = 0; i < a.Heard.size(); ++i) {
            const uint64_t gap =
                a.Heard[i] > b.Heard[i] ? a.Heard[i] - b.Heard[i] : b.Heard[i] - a.Heard[i];
            differ += gap != 0;
            EXPECT_LE(gap, output ? uint64_t{OutputPeriod} : 0u) << "pass " << i;
        }
        EXPECT_LE(differ, output ? 1 : 0);
        EXPECT_EQ(a.Taken, b.Taken);
        if (output) {
            // The output played silence while paused and then went on with the very sample
            // that came next: without the silence, the sound is the unpaused one.
            std::vector<int16_t> sound = b.Sound;
            const auto silent = std::count(sound.begin(), sound.end(), 0);
            EXPECT_GE(silent, 700 * Rate / 1000);
            sound.erase(std::remove(sound.begin(), sound.end(), 0), sound.end());
            const size_t common = std::min(sound.size(), a.Sound.size());
            EXPECT_GT(common, a.Sound.size() - 2 * OutputPeriod);
            EXPECT_TRUE(std::equal(sound.begin(), sound.begin() + common, a.Sound.begin()));
        }
    }
}

// An output that stops taking sound for a while (a system that holds the audio of a minimised
// window, a busy sound server) holds the picture with the sound: no frame is counted before
// its sound is heard, and the show goes on from there with it, as after a pause. One that stays
// silent for a second is given up, and the show goes on by the wall clock, the music still
// taken.
TEST(FrameClock, AStalledOutputHoldsThePictureAndASilentOneIsGivenUp) {
    Script stall;
    stall.StallAt = 1000 * Ms;
    stall.StallFor = 300 * Ms;
    const Played held = Play(stall);
    EXPECT_FALSE(held.RanAhead);
    EXPECT_FALSE(held.Lost);
    EXPECT_EQ(held.Dropped, 0u);
    EXPECT_EQ(held.Passed, Play(Script{}).Passed);

    Script gone = stall;
    gone.StallFor = 100 * Second;
    gone.Passes = 600;
    const Played lost = Play(gone);
    EXPECT_TRUE(lost.Lost);
    EXPECT_FALSE(lost.RanAhead);
    // After the second of silence the frames went on at their pace, taking the music.
    const auto tail = std::vector<uint64_t>(lost.Passed.end() - 100, lost.Passed.end());
    EXPECT_EQ(Sum(tail), 100u);
    EXPECT_GT(lost.Taken, lost.Heard.back() - OutputPeriod * 4);
}

// The window's backend counts what its clock drops and reports it as the show ends: two passes
// of 40 ms each drop a frame.
TEST(FrameClock, TheWindowReportsTheFramesItDroppedAtExit) {
    const ChildRun run = RunInChild([] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ControlledTime time;
        LiveOptions options;
        options.Time = &time;
        std::string error;
        auto backend = MakeSdlBackend(options, error);
        if (!backend) return "no backend: " + error;
        InstallPlatform(std::move(backend));
        CountingSource source;
        Platform().StartAudio(&source, Rate);
        DisplayFrame frame; // text mode: nothing to show
        for (int pass = 0; pass < 200; ++pass) {
            time.Advance(pass == 50 || pass == 150 ? 40 * Ms : 3 * Ms);
            frame.Number = static_cast<uint64_t>(pass);
            Platform().EndFrame(frame);
        }
        Platform().StartAudio(nullptr, 0);
        InstallPlatform(nullptr);
        return std::string("ok");
    });
    ASSERT_TRUE(run.Ended) << run.Result << run.Errors;
    EXPECT_EQ(run.Result, "ok");
    EXPECT_NE(run.Errors.find("trox: 2 display frames dropped (of 202)"), std::string::npos)
        << run.Errors;
}

// The audio delay moves when frames are shown, and nothing else: every pass reads the sound it
// read without the delay and counts the same frames, each shown the delay later. The output's
// latency the clock measures is its buffer and the one being played.
TEST(FrameClock, TheAudioDelayMovesOnlyWhenFramesAreShown) {
    for (bool output : {true, false}) {
        SCOPED_TRACE(output ? "with an output" : "silent");
        Script plain;
        plain.Output = output;
        Script delayed = plain;
        delayed.AudioDelay = 250;
        const Played a = Play(plain), b = Play(delayed);
        EXPECT_EQ(a.Heard, b.Heard);
        EXPECT_EQ(a.Passed, b.Passed);
        EXPECT_EQ(b.Dropped, 0u);
        ASSERT_EQ(a.ShownAt.size(), b.ShownAt.size());
        for (size_t i = 0; i < a.ShownAt.size(); ++i) {
            // (The clock looks every half millisecond.)
            EXPECT_NEAR(static_cast<double>(b.ShownAt[i] - a.ShownAt[i]), 250.0 * Ms, 0.6 * Ms)
                << "pass " << i;
        }
        if (output) {
            EXPECT_GE(a.Latency, OutputPeriod * Second / Rate);
            EXPECT_LE(a.Latency, 2 * OutputPeriod * Second / Rate + Ms);
        } else {
            EXPECT_EQ(a.Latency, 0);
        }
    }
}
