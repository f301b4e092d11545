// The setup program's choices.
#include "setup/setup_choices.h"

#include <charconv>
#include <cstdio>

// Built once, on the first call, and returned by reference, so the list stays valid for as long as
// the program runs. ParseChoice and ChoiceName search it front to back, in this menu order.
const std::vector<SetupChoice>& DeviceChoices() {
    static const std::vector<SetupChoice> choices = {
        {DeviceDetect, "Detect automatically", "detect"},
        {0, "Gravis Ultrasound", "gus"},
        {1, "Pro Audio Spectrum", "pas"},
        {2, "Windows Sound System", "wss"},
        {3, "Sound Blaster", "sb"},
        {DeviceNoSound, "No sound", "none"},
    };
    return choices;
}

const std::vector<SetupChoice>& RateChoices() {
    static const std::vector<SetupChoice> choices = {
        {8000, "8000 Hz", "8000"},    {11025, "11025 Hz", "11025"}, {16000, "16000 Hz", "16000"},
        {22050, "22050 Hz", "22050"}, {32000, "32000 Hz", "32000"}, {44100, "44100 Hz", "44100"},
        {48000, "48000 Hz", "48000"},
    };
    return choices;
}

const std::vector<SetupChoice>& ModeChoices() {
    static const std::vector<SetupChoice> choices = {
        {0, "the device's choice", "auto"},
        {OutputMono | Output8Bit, "mono 8-bit", "mono8"},
        {OutputStereo | Output8Bit, "stereo 8-bit", "stereo8"},
        {OutputMono | Output16Bit, "mono 16-bit", "mono16"},
        {OutputStereo | Output16Bit, "stereo 16-bit", "stereo16"},
    };
    return choices;
}

// Flag names are tried before numbers. Otherwise the whole word must be a decimal int: "44100x"
// and "" give nothing. With anyNumber, any int passes (rates: "12345" gives 12345). Without it,
// the number must be one of the values: among the devices, "3" gives 3 and "7" gives nothing.
std::optional<int> ParseChoice(const std::vector<SetupChoice>& choices, const std::string& word,
                               bool anyNumber) {
    for (const SetupChoice& choice : choices)
        if (word == choice.FlagName) return choice.Value;
    int value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    if (anyNumber) return value;
    for (const SetupChoice& choice : choices)
        if (value == choice.Value) return value;
    return std::nullopt;
}

// A value no entry holds comes back as its digits, so an unlisted rate of 12345 reads "12345".
std::string ChoiceName(const std::vector<SetupChoice>& choices, int value) {
    for (const SetupChoice& choice : choices)
        if (choice.Value == value) return choice.Name;
    return std::to_string(value);
}

std::string DescribeConfig(const SoundConfig& config) {
    // The settings the show keeps without using them are told too: the file holds them all.
    const auto kept = [](const char* name, int16_t value, bool hex) {
        std::string text = std::string(", ") + name + " ";
        if (value == -1) return text + "default";
        if (!hex) return text + std::to_string(value);
        char number[8];
        std::snprintf(number, sizeof number, "0x%X",
                      static_cast<unsigned>(static_cast<uint16_t>(value)));
        return text + number;
    };
    // The rate is printed as its number rather than through RateChoices, so any rate the file
    // holds reads as "N Hz".
    return ChoiceName(DeviceChoices(), config.Device) + ", " + std::to_string(config.MixRate) +
           " Hz, " + ChoiceName(ModeChoices(), config.OutputMode) +
           kept("card type", config.CardType, false) + kept("port", config.Port, true) +
           kept("IRQ", config.Irq, false) + kept("DMA", config.Dma, false);
}
