// A seek begun while the show is shown (a chapter key forward): the window's audio is held where
// its output has taken it, the seek takes the music on from the next sample at 1/70 s a frame,
// and the hand-over gives it back from exactly where the seek left it, however short the seek.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/seek_backend.h"

namespace {
constexpr int Rate = 44100;

// Samples numbered from 1 as given, so that a sample given twice or skipped shows.
struct NumberedSource final : AudioSource {
    uint64_t Given = 0;
    void Mix(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < 2 * frames; i += 2)
            stereo[i] = stereo[i + 1] = static_cast<int16_t>(++Given % 30000);
    }
};

// Stands for the window: each frame shown, its output takes the music up to a little ahead of
// the frame's end, as an audio device takes its buffer ahead of what is heard.
struct WindowLike final : PlatformBackend {
    static constexpr uint64_t Ahead = 1000;
    AudioSource* Source = nullptr;
    uint64_t Frames = 0; // frames since the source started, counting those before
    uint64_t Taken = 0;
    uint64_t Shown = 0;
    std::vector<AudioPlace> Resumed;
    std::vector<int16_t> Scratch;

    void DisplayModeChanged(int, int) override {}
    void EndFrame(const DisplayFrame&) override {
        ++Shown;
        ++Frames;
        RunFrameCallback();
        const uint64_t due = FrameStartSample(Frames, Rate) + Ahead;
        if (Source != nullptr && due > Taken) {
            Scratch.resize(2 * (due - Taken));
            Source->Mix(Scratch.data(), due - Taken);
            Taken = due;
        }
    }
    void Delay(int) override {}
    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override { return wanted; }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        ResumeAudio(source, rate, {framesPassed, FrameStartSample(framesPassed, Rate)});
    }
    void ResumeAudio(AudioSource* source, int, const AudioPlace& place) override {
        Source = source;
        Frames = place.FramesPassed;
        Taken = place.SamplesTaken;
        if (source != nullptr) Resumed.push_back(place);
    }
    std::optional<AudioPlace> HoldAudio() override {
        Source = nullptr;
        return AudioPlace{Frames, Taken};
    }
    void CloseAudio() override {}
    uint64_t HeardSample() override { return FrameStartSample(Frames, Rate); }
    std::vector<std::string> Captions; // what the window was told of seeks, in order
    int Turns = 0;                     // turns given to the window outside seeks
    void ShowSeeking(const std::string& caption) override { Captions.push_back(caption); }
    void GiveTurn() override { ++Turns; }
};

int FramesCounted = 0;
void CountOne() {
    ++FramesCounted;
}
} // namespace

TEST(SeekBackend, ASeekFromWhereTheShowIsTakesTheMusicOnWholeAndHandsItBack) {
    auto owned = std::make_unique<WindowLike>();
    WindowLike& window = *owned;
    InstallPlatform(MakeSeekingBackend(std::move(owned), false));
    SetFrameCallback(CountOne);
    FramesCounted = 0;
    NumberedSource music;
    Platform().StartAudio(&music, Rate, 0);
    const DisplayFrame frame;
    const auto show = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            Platform().EndFrame(frame);
    };
    show(10);
    EXPECT_EQ(window.Shown, 10u);

    // A long seek: the frames pass unseen, each taking the music up to its end, and the
    // window takes on from the sample after the last one given.
    ASSERT_TRUE(Platform().BeginSeek("main.5  wavy cross"));
    show(5);
    EXPECT_EQ(window.Shown, 10u);
    EXPECT_EQ(Platform().HeardSample(), FrameStartSample(15, Rate));
    Platform().FinishSeek();
    ASSERT_EQ(window.Resumed.size(), 2u);
    EXPECT_EQ(window.Resumed.back().FramesPassed, 15u);
    EXPECT_EQ(window.Resumed.back().SamplesTaken, FrameStartSample(15, Rate));
    EXPECT_EQ(music.Given, FrameStartSample(15, Rate));

    // A seek of one frame ends before the music the window took ahead is due: nothing more is
    // taken, and the window goes on after what it had.
    show(3);
    const uint64_t ahead = window.Taken;
    ASSERT_TRUE(Platform().BeginSeek("main.6  knot"));
    show(1);
    Platform().FinishSeek();
    EXPECT_EQ(window.Resumed.back().FramesPassed, 19u);
    EXPECT_EQ(window.Resumed.back().SamplesTaken, ahead);
    EXPECT_EQ(music.Given, ahead);
    show(2);
    EXPECT_EQ(music.Given, FrameStartSample(21, Rate) + WindowLike::Ahead);

    // Every frame was counted once, shown or not.
    EXPECT_EQ(FramesCounted, 21);
    SetFrameCallback(nullptr);
    Platform().StartAudio(nullptr, 0);
    InstallPlatform(nullptr);
}

// A seek to a moment goes on past the scene's start (FinishSeek) until the frame before it:
// the moment is the first frame shown, and the music is handed over from its first sample.
TEST(SeekBackend, ASeekToAMomentShowsThatFrameFirst) {
    auto owned = std::make_unique<WindowLike>();
    WindowLike& window = *owned;
    InstallPlatform(MakeSeekingBackend(std::move(owned), true, 12));
    SetFrameCallback(CountOne);
    NumberedSource music;
    Platform().StartAudio(&music, Rate, 0);
    DisplayFrame frame;
    for (uint64_t number = 0; number < 20; ++number) {
        if (number == 5) Platform().FinishSeek(); // the scene sought begins
        frame.Number = number;
        Platform().EndFrame(frame);
        EXPECT_EQ(window.Shown, number < 12 ? 0u : number - 11) << "frame " << number;
    }
    ASSERT_EQ(window.Resumed.size(), 1u);
    EXPECT_EQ(window.Resumed[0].FramesPassed, 12u);
    EXPECT_EQ(window.Resumed[0].SamplesTaken, FrameStartSample(12, Rate));
    // Later seeks (a chapter key) end where the scene begins, as before.
    ASSERT_TRUE(Platform().BeginSeek("main.5  wavy cross"));
    frame.Number = 20;
    Platform().EndFrame(frame);
    Platform().FinishSeek();
    frame.Number = 21;
    Platform().EndFrame(frame);
    EXPECT_EQ(window.Shown, 9u);
    InstallPlatform(nullptr);
    SetFrameCallback(nullptr);
}

// A long step of the show's set-up (files loaded, a module handed to the player) is a place
// where the window has its turn, as between frames: told of the seek while one runs (at most
// once a short while), given the turn itself once the show is shown.
TEST(SeekBackend, ALongSetUpStepGivesTheWindowItsTurn) {
    auto owned = std::make_unique<WindowLike>();
    WindowLike& window = *owned;
    InstallPlatform(MakeSeekingBackend(std::move(owned), true));
    ASSERT_TRUE(Platform().BeginSeek("closing.credits  credits beside the dragon"));
    GiveTurn();
    GiveTurn(); // at once again: not yet
    ASSERT_EQ(window.Captions.size(), 1u);
    EXPECT_EQ(window.Captions[0], "closing.credits  credits beside the dragon");
    EXPECT_EQ(window.Turns, 0);
    Platform().FinishSeek();
    GiveTurn();
    EXPECT_EQ(window.Captions.size(), 1u);
    EXPECT_EQ(window.Turns, 1);
    InstallPlatform(nullptr);
}
