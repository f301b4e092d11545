// Audio taken at the pace of display frames, for the backends without a device of their own to
// keep time (headless, seeking, offline, video): each frame that passes takes exactly the
// source's samples up to its end, 1/70 s of the music.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

class FramePacedAudio {
  public:
    // Takes from Source at Rate (44100 Hz when Rate is not positive) from now on; FramesPassed
    // display frames had passed before (a hand-over), so the audio goes on from there. A source
    // that has given more than those frames' samples (Taken, counted from its start: a live
    // output takes ahead of what is heard) gives only what each frame brings beyond them.
    void Start(AudioSource* source, int rate, uint64_t framesPassed, uint64_t taken = 0);
    // No source from now on; frames still pass and the sample count goes on.
    void Stop() { Source = nullptr; }
    // One display frame passes: mixes the samples it brings and returns them (stereo,
    // interleaved), or nothing without a source.
    std::span<const int16_t> Advance();
    // The samples heard so far (up to the end of the last frame), counted from the source's
    // start at its rate.
    uint64_t Heard() const { return HeardSamples; }
    // The samples taken from the source so far, counted alike: Heard, or more after a start
    // from a source that had given more.
    uint64_t Taken() const { return std::max(HeardSamples, TakenSamples); }
    // Display frames since the source started, counting those passed before it.
    uint64_t Frames() const { return FrameCount; }

  private:
    AudioSource* Source = nullptr;
    int Rate = 44100;
    uint64_t FrameCount = 0; // frames since the source started, counting those passed before it
    uint64_t HeardSamples = 0;
    uint64_t TakenSamples = 0;
    std::vector<int16_t> Mixed;
};
