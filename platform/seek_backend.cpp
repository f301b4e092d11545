// The seeking backend.
#include "platform/seek_backend.h"

#include "platform/frame_paced_audio.h"

namespace {
class SeekingBackend final : public PlatformBackend {
  public:
    explicit SeekingBackend(std::unique_ptr<PlatformBackend> real) : Real(std::move(real)) {}

    void FinishSeek() override {
        if (!Seeking) return;
        Seeking = false;
        Real->DisplayModeChanged(ModeWidth, ModeHeight);
        if (Source != nullptr) Real->StartAudio(Source, Rate, StartFrames + Frames);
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
        ++Frames;
        Audio.Advance();
        RunFrameCallback();
    }
    void Delay(int milliseconds) override {
        if (!Seeking) Real->Delay(milliseconds);
    }
    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override {
        return Real->OpenAudio(wanted);
    }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        if (!Seeking) {
            Real->StartAudio(source, rate, framesPassed);
            return;
        }
        Source = source;
        Rate = rate > 0 ? rate : 44100;
        StartFrames = framesPassed;
        Frames = 0;
        Audio.Start(source, rate, framesPassed);
    }
    void CloseAudio() override {
        Source = nullptr;
        Audio.Stop();
        Real->CloseAudio();
    }
    uint64_t HeardSample() override { return Seeking ? Audio.Heard() : Real->HeardSample(); }
    // The music is heard from the hand-over on when the real backend hears it.
    bool AudioHeard() override { return Real->AudioHeard(); }
    bool CompleteOutputs() override { return Real->CompleteOutputs(); }

  private:
    std::unique_ptr<PlatformBackend> Real;
    bool Seeking = true;
    int ModeWidth = 0, ModeHeight = 0; // the last mode set, for the hand-over
    FramePacedAudio Audio;
    // The source and the frames it has run for, to start it on Real at the hand-over.
    AudioSource* Source = nullptr;
    int Rate = 44100;
    uint64_t StartFrames = 0; // frames that had passed when the source started
    uint64_t Frames = 0;      // frames since then
};
} // namespace

std::unique_ptr<PlatformBackend> MakeSeekingBackend(std::unique_ptr<PlatformBackend> real) {
    return std::make_unique<SeekingBackend>(std::move(real));
}

void FinishSeek() {
    Platform().FinishSeek();
}
