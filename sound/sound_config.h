// The sound configuration file: seven little-endian words written by the setup program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The sound settings the configuration file holds, in file order.
struct SoundConfig {
    int16_t Device =
        -1; // 0 GUS, 1 PAS, 2 WSS, 3 SB (all: the default output), 4 silence; -1 detect
    int16_t CardType = -1;    // model within the device, from 1; -1 the device's own
    int16_t Port = -1;        // I/O port; -1 the device's own (kept, not used here)
    int16_t Irq = -1;         // interrupt line, low byte; -1 the device's own (kept, not used here)
    int16_t Dma = -1;         // DMA channel, low byte; -1 the device's own (kept, not used here)
    uint16_t MixRate = 44100; // mixing rate in Hz
    uint16_t OutputMode = 0;  // bits: 1 mono, 2 stereo, 4 8-bit, 8 16-bit; 0 the device's choice
};

inline constexpr int16_t DeviceDetect = -1;
inline constexpr int16_t DeviceNoSound = 4;
inline constexpr uint16_t OutputMono = 1, OutputStereo = 2, Output8Bit = 4, Output16Bit = 8;
inline constexpr size_t SoundConfigBytes = 14;
// The mixing rates the port plays.
inline constexpr uint16_t MinMixRate = 8000, MaxMixRate = 48000;

// Parses the first 14 bytes of a configuration file (later bytes are ignored). Fails when the
// file is shorter, or when a value is outside what the devices take; Error then names the field
// and the value.
struct ParsedSoundConfig {
    std::optional<SoundConfig> Config;
    std::string Error;
};
ParsedSoundConfig ParseSoundConfig(std::span<const uint8_t> bytes);

// Why Config cannot be used (the field, its value and what is allowed), or "" when it can.
std::string CheckSoundConfig(const SoundConfig& config);
// The 14 bytes of a configuration file holding Config.
std::array<uint8_t, SoundConfigBytes> EncodeSoundConfig(const SoundConfig& config);
