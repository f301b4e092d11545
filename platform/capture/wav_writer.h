// Writing 16-bit PCM audio to a WAV file as it comes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

struct WavWriter {
    std::FILE* File = nullptr;
    uint32_t DataBytes = 0;
    int Rate = 44100;
    int Channels = 2;
};

// Opens Path and writes a header for Rate Hz, Channels channels, 16-bit; false on failure.
bool OpenWav(WavWriter& wav, const std::filesystem::path& path, int rate, int channels);
// Appends interleaved samples; false on a write error.
bool WriteWav(WavWriter& wav, std::span<const int16_t> samples);
// Fixes the header's sizes and closes the file; false on failure.
bool CloseWav(WavWriter& wav);
