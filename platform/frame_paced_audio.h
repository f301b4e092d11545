// Audio taken at the pace of display frames, for the backends without a device of their own to
// keep time (headless, seeking, offline, video): each frame that passes takes exactly the
// source's samples up to its end, 1/70 s of the music.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

class FramePacedAudio {
  public:
    // Takes from Source at Rate (44100 Hz when Rate is not positive) from now on; FramesPassed
    // display frames had passed before (a hand-over), so the audio goes on from there.
    void Start(AudioSource* source, int rate, uint64_t framesPassed);
    // No source from now on; frames still pass and the sample count goes on.
    void Stop() { Source = nullptr; }
    // One display frame passes: mixes the samples it brings and returns them (stereo,
    // interleaved), or nothing without a source.
    std::span<const int16_t> Advance();
    // The samples taken so far, counted from the source's start at its rate.
    uint64_t Heard() const { return HeardSamples; }

  private:
    AudioSource* Source = nullptr;
    int Rate = 44100;
    uint64_t Frames = 0; // frames since the source started, counting those passed before it
    uint64_t HeardSamples = 0;
    std::vector<int16_t> Mixed;
};
