// What the backends that render without a device (offline frames and WAV, video) share: frames
// take no time of their own, each takes exactly 1/70 s of the music (ExactAudio), console waits
// pass at once, and a progress line shows on a terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "platform/shared/exact_audio.h"
#include "platform/shared/progress_bar.h"

class RenderingBackend : public PlatformBackend {
  public:
    // MaxFrames: end the run after this many frames rendered (0 never), counted from the first
    // one rendered (after a seek, its scene's first) through every round of a loop; the rest
    // as ProgressBar.
    RenderingBackend(bool progress, uint64_t estimatedFrames, uint64_t maxFrames)
        : Progress(progress, estimatedFrames), MaxFrames(maxFrames) {}

    // The show back in text mode: its console text follows, so the progress line ends here.
    void DisplayModeChanged(int width, int height) override {
        if (width == 0 && height == 0) Progress.End();
    }

    // Console waits take no time.
    void Delay(int) override {}

    std::optional<AudioFormat> OpenAudio(const AudioFormat&) override { return Audio.Open(); }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Audio.Start(source, rate, framesPassed);
    }
    void CloseAudio() override { Audio.Close(); }
    uint64_t HeardSample() override { return Audio.Heard(); }

  protected:
    // Frame has been written: the frame callback runs once, the progress line moves on, and
    // the show ends here when it has run its frames.
    void FrameRendered(const DisplayFrame& frame) {
        RunFrameCallback();
        Progress.Update(frame.Number);
        ++Rendered;
        if (MaxFrames != 0 && Rendered >= MaxFrames) throw ShowInterrupted{0};
    }

    ExactAudio Audio;
    ProgressBar Progress;

  private:
    uint64_t MaxFrames;
    uint64_t Rendered = 0; // frames rendered so far
};
