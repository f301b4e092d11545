// Reading and checking the sound configuration file.
#include "sound/sound_config.h"

namespace {
// Describe("Dma", 9, "-1 or 0 to 7") gives "invalid Dma 9 in the sound configuration (-1 or 0 to
// 7)".
std::string Describe(const char* field, long value, const char* allowed) {
    return std::string("invalid ") + field + " " + std::to_string(value) + " in the sound " +
           "configuration (" + allowed + ")";
}

} // namespace

// Fields are checked in file order and only the first failure is reported.
std::string CheckSoundConfig(const SoundConfig& c) {
    if (c.Device < DeviceDetect || c.Device > DeviceNoSound)
        return Describe("Device", c.Device, "-1 to 4");
    if (c.CardType != -1 && (c.CardType < 1 || c.CardType > 5))
        return Describe("CardType", c.CardType, "-1 or 1 to 5");
    // Once -1 is excluded, only the low byte is tested: 0x0105 passes as 5, while -2 (low byte
    // FEh) fails.
    if (c.Irq != -1 && (c.Irq & 0xFF) > 15) return Describe("Irq", c.Irq, "-1 or 0 to 15");
    if (c.Dma != -1 && (c.Dma & 0xFF) > 7) return Describe("Dma", c.Dma, "-1 or 0 to 7");
    if (c.MixRate < MinMixRate || c.MixRate > MaxMixRate)
        return Describe("MixRate", c.MixRate, "8000 to 48000");
    const unsigned mode = c.OutputMode;
    const bool bothChannels = (mode & OutputMono) && (mode & OutputStereo);
    const bool bothWidths = (mode & Output8Bit) && (mode & Output16Bit);
    // Values above 15 carry bits outside the four known ones, and mono with stereo or 8-bit with
    // 16-bit contradict: 6 (stereo, 8-bit) passes, 3 and 12 fail.
    if (mode > 15 || bothChannels || bothWidths)
        return Describe("OutputMode", mode, "0, or 1 mono / 2 stereo plus 4 8-bit / 8 16-bit");
    return {};
}

// Each field becomes one little-endian word in field order; signed fields keep their
// two's-complement bits, so -1 is written FFh FFh.
std::array<uint8_t, SoundConfigBytes> EncodeSoundConfig(const SoundConfig& c) {
    const uint16_t words[7] = {
        static_cast<uint16_t>(c.Device),
        static_cast<uint16_t>(c.CardType),
        static_cast<uint16_t>(c.Port),
        static_cast<uint16_t>(c.Irq),
        static_cast<uint16_t>(c.Dma),
        c.MixRate,
        c.OutputMode,
    };
    std::array<uint8_t, SoundConfigBytes> bytes{};
    for (size_t i = 0; i < 7; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    return bytes;
}

ParsedSoundConfig ParseSoundConfig(std::span<const uint8_t> bytes) {
    // A short file fails before any field is read, so word never indexes past Bytes.
    if (bytes.size() < SoundConfigBytes) return {std::nullopt, "Unexpected end of file"};
    auto word = [&](size_t index) {
        return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
    };
    SoundConfig c;
    // Casting back to int16_t restores the signs EncodeSoundConfig wrote: FFh FFh reads as -1.
    c.Device = static_cast<int16_t>(word(0));
    c.CardType = static_cast<int16_t>(word(1));
    c.Port = static_cast<int16_t>(word(2));
    c.Irq = static_cast<int16_t>(word(3));
    c.Dma = static_cast<int16_t>(word(4));
    c.MixRate = word(5);
    c.OutputMode = word(6);
    // A parsed config passes the same check as one built in code, so Config is set only when Error
    // is empty.
    std::string error = CheckSoundConfig(c);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {c, {}};
}
