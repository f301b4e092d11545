// What the setup program offers: the sound devices, mixing rates and output modes a trox.cfg
// can name, how they are written on the command line and how they read in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/sound_config.h"

// One choice of a menu: the value stored in the file and what it is called.
struct SetupChoice {
    int Value = 0;
    std::string Name;     // as the menu shows it
    std::string FlagName; // as the command line names it
};

// Devices in menu order: detect, the four sound cards, no sound.
const std::vector<SetupChoice>& DeviceChoices();
// Mixing rates in Hz.
const std::vector<SetupChoice>& RateChoices();
// Output modes: the device's choice, then mono and stereo at 8 and 16 bits.
const std::vector<SetupChoice>& ModeChoices();

// The value a command-line word names among Choices: its flag name or its number (which must
// be one of the values, or for rates any rate the show plays); nothing when it names none.
std::optional<int> ParseChoice(const std::vector<SetupChoice>& choices, const std::string& word,
                               bool anyNumber = false);
// The menu name of Value among Choices, or the number itself.
std::string ChoiceName(const std::vector<SetupChoice>& choices, int value);

// A configuration in one line, every setting of the file: "Sound Blaster, 44100 Hz, stereo
// 16-bit, card type default, port 0x220, IRQ 5, DMA default".
std::string DescribeConfig(const SoundConfig& config);
