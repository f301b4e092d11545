// Scream Tracker 3 module records and the writer that lays them out as an S3M file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content::music {

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kMaxChannels = 16;
inline constexpr uint8_t kNoNote = 0xFF;
inline constexpr uint8_t kNoteCut = 0xFE;
inline constexpr uint8_t kEndOfOrders = 0xFF;

// Pattern commands, by letter (A = 1).
inline constexpr uint8_t kCmdSpeed = 1;          // A
inline constexpr uint8_t kCmdVolumeSlide = 4;    // D
inline constexpr uint8_t kCmdTonePortamento = 7; // G
inline constexpr uint8_t kCmdVibrato = 8;        // H
inline constexpr uint8_t kCmdArpeggio = 10;      // J
inline constexpr uint8_t kCmdVibratoSlide = 11;  // K
inline constexpr uint8_t kCmdOffset = 15;        // O
inline constexpr uint8_t kCmdSpecial = 19;       // S (SDx: note delay)
inline constexpr uint8_t kCmdTempo = 20;         // T
inline constexpr uint8_t kCmdPanning = 24;       // X

// One pattern cell. Note byte is octave << 4 | semitone, kNoNote or kNoteCut.
struct Cell {
    uint8_t note = kNoNote;
    uint8_t instrument = 0; // 1-based, 0 = none
    int8_t volume = -1;     // 0..64, -1 = none
    uint8_t command = 0;    // 1 = A .. 26 = Z, 0 = none
    uint8_t info = 0;
};

struct Pattern {
    int channels = 0;
    std::array<std::array<Cell, kMaxChannels>, kRowsPerPattern> rows{};
};

// A 16-bit signed sample; loop end is exclusive, loopEnd == 0 means no loop.
struct Sample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint8_t volume = 64;   // default volume 0..64
    uint32_t c2spd = 8363; // playback rate in Hz of note C-4
};

struct Module {
    std::string title;
    int channels = 8;
    std::array<uint8_t, kMaxChannels> pan{}; // 0 = left .. 15 = right
    uint8_t globalVolume = 64;
    uint8_t initialSpeed = 6;
    uint8_t initialTempo = 125;
    uint8_t masterVolume = 48; // mixing volume, without the stereo bit
    std::vector<uint8_t> orders;
    std::vector<Sample> samples;
    std::vector<Pattern> patterns;
};

// Encodes one pattern as packed S3M pattern data (length word included).
std::vector<uint8_t> PackPattern(const Pattern& pattern);

// Lays out the whole module as S3M file bytes: header, orders, parapointers, pan table,
// sample headers, patterns and 16-bit sample data, every block 16-byte aligned.
std::vector<uint8_t> WriteS3m(const Module& module);

} // namespace content::music
