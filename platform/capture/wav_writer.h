// Writing 16-bit PCM audio to a WAV file as it comes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "base/output_file.h"

// The most audio bytes a WAV file can count: its sizes are 32-bit, and the file's own size
// (the audio and 36 bytes of header) must fit too.
constexpr uint64_t MaxWavDataBytes = 0xFFFFFFFFull - 36;

struct WavWriter {
    std::FILE* File = nullptr;
    OutputFile Out;         // written under a fresh name until it is closed and kept
    uint64_t DataBytes = 0; // audio bytes in the file, whole sample frames only
    uint64_t MostDataBytes = MaxWavDataBytes;
    int Rate = 44100;
    int Channels = 2;
};

// Starts a WAV file for Path (under a fresh name beside it; see OpenOutput) with a header for
// Rate Hz, Channels channels, 16-bit; false with Why set on failure.
bool OpenWav(WavWriter& wav, const std::filesystem::path& path, int rate, int channels,
             std::string& why);
// Appends interleaved samples; false with Why set on a write error, or when they would take the
// file past what a WAV can count (then nothing of them is written: the file ends whole before
// them).
bool WriteWav(WavWriter& wav, std::span<const int16_t> samples, std::string& why);
// Fixes the header's sizes, closes the file and, when Keep, puts it under its name; without
// Keep the file is removed and whatever was under the name stays. False with Why set on
// failure.
bool CloseWav(WavWriter& wav, bool keep, std::string& why);
