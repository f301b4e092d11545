// The seeking backend.
#include "platform/seek_backend.h"

#include "platform/frame_paced_audio.h"
#include "platform/time_source.h"

namespace {
// How often a window is told about a seek that runs: often enough to answer keys and closing,
// and for a page's browser never to wait long (a turn at a frame's end or inside a long step of
// the show's set-up, whichever comes first after this long).
constexpr int64_t ShowSeekingEvery = 40'000'000;

class SeekingBackend final : public PlatformBackend {
  public:
    SeekingBackend(std::unique_ptr<PlatformBackend> real, bool seeking, uint64_t showFrom)
        : Real(std::move(real)), Seeking(seeking), ShowFrom(showFrom) {}

    void FinishSeek() override {
        if (!Seeking || ShowFrom > 0) return;
        Seeking = false;
        Caption.clear();
        Real->DisplayModeChanged(ModeWidth, ModeHeight);
        if (Source != nullptr) Real->ResumeAudio(Source, Rate, {Audio.Frames(), Audio.Taken()});
    }

    bool BeginSeek(const std::string& caption) override {
        Caption = caption;
        if (Seeking) return true;
        // The audio goes on, unheard, from where the real output has taken it to.
        AudioPlace place;
        if (Source != nullptr) {
            const std::optional<AudioPlace> held = Real->HoldAudio();
            if (!held) return false;
            place = *held;
        }
        Seeking = true;
        Audio.Start(Source, Rate, place.FramesPassed, place.SamplesTaken);
        LastShown = 0;
        return true;
    }

    void DisplayModeChanged(int width, int height) override {
        ModeWidth = width;
        ModeHeight = height;
        if (!Seeking) Real->DisplayModeChanged(width, height);
    }
    void EndFrame(const DisplayFrame& frame) override {
        if (!Seeking) {
            Real->EndFrame(frame);
            return;
        }
        CheckInterruptSignals();
        Audio.Advance();
        RunFrameCallback();
        // A seek to a moment ends with the frame before it, inside its scene.
        if (ShowFrom > 0 && frame.Number + 1 >= ShowFrom) {
            ShowFrom = 0;
            FinishSeek();
            return;
        }
        TellSeeking();
    }
    // A long step of the set-up goes on unseen as the frames do: the window is told as often.
    void GiveTurn() override {
        if (Seeking)
            TellSeeking();
        else
            Real->GiveTurn();
    }
    void Delay(int milliseconds) override {
        if (!Seeking) Real->Delay(milliseconds);
    }
    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override {
        return Real->OpenAudio(wanted);
    }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Source = source;
        Rate = rate > 0 ? rate : 44100;
        if (!Seeking) {
            Real->StartAudio(source, rate, framesPassed);
            return;
        }
        Audio.Start(source, rate, framesPassed);
    }
    void CloseAudio() override {
        Source = nullptr;
        Audio.Stop();
        Real->CloseAudio();
    }
    uint64_t HeardSample() override { return Seeking ? Audio.Heard() : Real->HeardSample(); }
    std::optional<AudioPlace> SeekingAudioPlace() override {
        if (!Seeking || Source == nullptr) return std::nullopt;
        return AudioPlace{Audio.Frames(), Audio.Taken()};
    }
    // The music is heard from the hand-over on when the real backend hears it.
    bool AudioHeard() override { return Real->AudioHeard(); }
    bool CompleteOutputs() override { return Real->CompleteOutputs(); }

  private:
    // Shows the window the seek's caption (and gives it its turn) when it was last told a
    // while ago.
    void TellSeeking() {
        if (Caption.empty()) return;
        const int64_t now = SteadyTime().Now();
        if (now - LastShown < ShowSeekingEvery) return;
        Real->ShowSeeking(Caption);
        // From the end of the turn: the time the window took is not the show's.
        LastShown = SteadyTime().Now();
    }

    std::unique_ptr<PlatformBackend> Real;
    bool Seeking = true;
    uint64_t ShowFrom = 0;             // the first frame shown, for a seek to a moment
    std::string Caption;               // what the window shows while seeking ("" shows nothing)
    int64_t LastShown = 0;             // when the window was last told
    int ModeWidth = 0, ModeHeight = 0; // the last mode set, for the hand-over
    FramePacedAudio Audio;
    // The source the show plays, to start it on Real at the hand-over.
    AudioSource* Source = nullptr;
    int Rate = 44100;
};
} // namespace

std::unique_ptr<PlatformBackend> MakeSeekingBackend(std::unique_ptr<PlatformBackend> real,
                                                    bool seeking, uint64_t showFrom) {
    return std::make_unique<SeekingBackend>(std::move(real), seeking, showFrom);
}

void FinishSeek() {
    Platform().FinishSeek();
}
