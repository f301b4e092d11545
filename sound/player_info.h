// The player record the scenes read: position, row and a volume meter per channel.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int MaxChannels = 32;

// One channel as the player reports it.
struct ChannelInfo {
    uint8_t Flags = 0;     // bit 0: a note was triggered in this tick; bit 1: the channel sounds
    uint8_t Sample = 0;    // instrument number, from 1; 0 before any note
    uint8_t Note = 0xFF;   // octave << 4 | semitone, 0xFF before any note
    uint8_t Volume = 0;    // channel volume 0..64
    uint8_t Command = 0;   // the row's effect command as the file stores it: 1 = A .. 26 = Z
    uint8_t Info = 0;      // the command's info byte
    uint8_t VolumeBar = 0; // 0..64: set to the volume when a note is triggered, falls 1 a tick
    const char* CommandName = "";
};

// The player's state at the sound being heard.
struct PlayerInfoRecord {
    uint16_t ChannelCount = 0;
    uint16_t NewRow = 0; // 1 when a row was played since the previous fetch
    uint16_t Speed = 0;  // ticks a row
    uint16_t Tempo = 0;  // beats a minute (a tick lasts 2.5 / Tempo seconds)
    uint16_t Position = 0;
    uint16_t Pattern = 0;
    uint16_t Row = 0;
    uint16_t LoopCount = 0;
    std::array<ChannelInfo, MaxChannels> Channels{};
};
