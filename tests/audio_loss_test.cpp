// An audio output that goes away in the middle of the show: the show goes on in silence with
// its clock running, and says so once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "support/child_process.h"

namespace {
struct ToneSource final : AudioSource {
    std::atomic<uint64_t> Taken{0};
    void Mix(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < 2 * frames; ++i)
            stereo[i] = static_cast<int16_t>((i & 64) ? 1000 : -1000);
        Taken += frames;
    }
};

std::atomic<int> FramesCounted{0};
void CountOne() {
    ++FramesCounted;
}

// In a child: a live backend on SDL's dummy audio driver plays for half a second, loses its
// output, and plays on for another half. Prints "<heard before> <heard after> <frames before>
// <frames after> <taken after - taken before>".
std::string PlayAndLoseTheOutput() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = MakeSdlBackend(LiveOptions{}, error);
    if (!backend) return "no backend: " + error;
    InstallPlatform(std::move(backend));
    if (!Platform().OpenAudio(AudioFormat{})) return "no audio output";
    ToneSource tone;
    Platform().StartAudio(&tone, 44100);
    SetFrameCallback(CountOne);
    const DisplayFrame text; // text mode: nothing to show
    for (int i = 0; i < 35; ++i)
        Platform().EndFrame(text);
    const uint64_t heardBefore = Platform().HeardSample();
    const int framesBefore = FramesCounted;
    const uint64_t takenBefore = tone.Taken;

    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    SDL_PushEvent(&removed);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 35; ++i)
        Platform().EndFrame(text);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ostringstream out;
    out << heardBefore << ' ' << Platform().HeardSample() << ' ' << framesBefore << ' '
        << FramesCounted << ' ' << tone.Taken - takenBefore << ' ' << seconds;
    SetFrameCallback(nullptr);
    Platform().StartAudio(nullptr, 0);
    InstallPlatform(nullptr);
    return out.str();
}
} // namespace

TEST(AudioLoss, TheShowGoesOnInSilenceWithItsClockRunning) {
    const ChildRun run = RunInChild(PlayAndLoseTheOutput);
    ASSERT_TRUE(run.Ended) << run.Result;
    const std::string& result = run.Result;

    uint64_t heardBefore = 0, heardAfter = 0, taken = 0;
    int framesBefore = 0, framesAfter = 0;
    double seconds = 0;
    std::istringstream in(result);
    ASSERT_TRUE(in >> heardBefore >> heardAfter >> framesBefore >> framesAfter >> taken >> seconds)
        << result;
    // The frames go on at their pace, the clock runs on and the music is still taken.
    EXPECT_GE(framesAfter - framesBefore, 35);
    EXPECT_GT(heardAfter, heardBefore + 44100 / 4);
    EXPECT_GT(taken, 0u);
    // The clock and the frames keep step: about 630 samples heard a frame, not a frame per
    // stalled wait.
    const double perFrame =
        static_cast<double>(heardAfter - heardBefore) / (framesAfter - framesBefore);
    EXPECT_GT(perFrame, 630 / 2.0) << seconds << " s";
    EXPECT_LT(perFrame, 630 * 2.0) << seconds << " s";
    const std::string& said = run.Errors;
    EXPECT_NE(said.find("the audio output went away; the show goes on in silence"),
              std::string::npos)
        << said;
}
