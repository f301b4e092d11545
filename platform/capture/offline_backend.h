// The offline backend: no window and no audio device. Every frame advances the music by exactly
// 1/70 s (630 samples at 44100 Hz), so the same run gives the same frames and audio, bit for
// bit, at any speed. Frames can be written as PNG and the audio as WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/platform.h"
#include "platform/shared/exact_audio.h"

struct OfflineOptions {
    std::filesystem::path FramesDir; // empty: write no frames
    uint64_t FirstFrame = 0;         // frames written: First..Last, every Every-th
    uint64_t LastFrame = UINT64_MAX;
    uint64_t Every = 1;
    bool Raw = false;              // native size instead of 640 x 480 at 4:3
    std::filesystem::path WavPath; // empty: write no audio
    uint64_t MaxFrames = 0;        // end the show after this many frames; 0 never
    bool Progress = false;         // draw a progress bar on standard error
    uint64_t EstimatedFrames = 0;  // the show's expected length, for the progress bar
};

// Makes the offline backend; fails (nullptr, with Error set) when the frame folder or the WAV
// file cannot be made.
std::unique_ptr<PlatformBackend> MakeOfflineBackend(const OfflineOptions& options,
                                                    std::string& error);

// The name of frame N's PNG file: frame_000123.png.
std::string OfflineFrameName(uint64_t frame);
