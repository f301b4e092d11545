// The exact audio clock of the backends that render without a device (offline frames and WAV,
// video): every display frame takes exactly 1/70 s of the music, 630 samples at 44100 Hz, so
// the same run gives the same sound, bit for bit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/frame_paced_audio.h"
#include "platform/platform.h"

inline constexpr int OfflineRate = 44100;
inline constexpr int OfflineSamplesPerFrame = OfflineRate / DisplayRate; // 630

class ExactAudio {
  public:
    // The output opens at 44100 Hz stereo 16-bit, whatever was wanted.
    std::optional<AudioFormat> Open();
    // As PlatformBackend::StartAudio.
    void Start(AudioSource* source, int rate, uint64_t framesPassed);
    void Close();
    uint64_t Heard() const { return Paced.Heard(); }
    // Takes one frame of audio from the source and returns what the frame sounds like: 630
    // stereo samples (interleaved). Without an open output (silence was chosen) the source is
    // still taken, at its own rate, so that the music advances, and the frame is silent.
    std::span<const int16_t> Advance();

  private:
    AudioSource* Source = nullptr;
    bool OutputOpen = false;
    FramePacedAudio Paced;
    std::vector<int16_t> Samples; // what the frame sounds like
};
