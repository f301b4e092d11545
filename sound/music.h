// The sound system the show calls: configuration, device, frame synchronisation, modules and
// the player record. Every operation succeeds or ends the show with a sound error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "sound/module_player.h"
#include "sound/player_info.h"
#include "sound/sound_config.h"

// Ends the show: "MIDAS Error: <Message>", with the display and audio released first.
struct SoundError : std::runtime_error {
    std::string Message; // e.g. "Unable to open file"
    std::string Detail;  // a second line naming the file; may be empty
    SoundError(std::string message, std::string detail);
};

// The module format the show plays.
enum class ModuleFormat { S3m };
inline constexpr ModuleFormat S3mPlayer = ModuleFormat::S3m;

// A loaded module.
struct ModuleHandle {
    ModuleData Data;
};

// The settings the device is started with (defaults, then the configuration file).
extern SoundConfig SoundSettings;
// The player that plays the current module; the show's copy of it.
extern ModulePlayer* Player;
// The record PlayerGetInfo fills.
extern PlayerInfoRecord PlayerInfo;

// Resets the settings: detect the device, 44100 Hz.
void SoundSetDefaults();
// Reads the settings from the configuration file Name in the data directory (any case).
void SoundLoadConfig(const std::string& name);
// Starts the device and the player. Device -1 takes the default audio output if one opens and
// plays silence otherwise; 0 to 3 need the audio output; 4 plays silence. Silence keeps every
// scene timed as usual.
void SoundInit();
// Loads module Name from the data directory.
ModuleHandle* ModuleLoad(const std::string& name, ModuleFormat format, void* reserved = nullptr);
// Reads module Name as ModuleLoad would and checks that the player takes it (as ModulePlay
// does), with the same errors, and keeps nothing; a file cut short is no error (ModuleLoad
// says it when the show loads it).
void CheckModuleFile(const std::string& name);
// Plays Module from position 0 and makes the player current (Player).
void ModulePlay(ModuleHandle* module, int extraChannels);
// Continues at row 0 of order Position.
void PlayerSetPosition(ModulePlayer* player, int position);
// Refreshes PlayerInfo to the sound being heard and points Info at it.
void PlayerGetInfo(ModulePlayer* player, PlayerInfoRecord*& info);
void ModuleStop(ModuleHandle* module);
void ModuleFree(ModuleHandle* module);
// Stops the device and the player; modules still loaded (a show that ended early) are freed.
void SoundClose();

// Where the sound system stands while a seek runs and a module plays: the audio's place, the
// rate it mixes at, the last row the show saw, the module playing (by its file's name),
// where the player stood when it began the module and how far it has played it. What a later
// run can go on from, playing the module again unheard up to there rather than running the
// show.
struct SoundPlace {
    AudioPlace Audio;
    int Rate = 0;
    uint32_t LastRowSerial = 0;
    std::string Module;
    ModulePlayer::IdlePlace Mixed;
    ModulePlayer::Progress Played;
};
// The sound system's place now; nothing when it is closed, no module plays, Held (the module
// the show holds) is not the one playing, another module is loaded, or no seek paces its audio
// frame by frame.
std::optional<SoundPlace> KeepSoundPlace(const ModuleHandle* held);
// Starts the device and the player as SoundInit does (the settings kept), standing where Place
// stood: its module loaded again (Playing) and played unheard up to there. False, with the
// sound system closed again, when the output now mixes at another rate.
bool ResumeSound(const SoundPlace& place, ModuleHandle*& playing);
