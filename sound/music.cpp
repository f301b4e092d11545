// The sound system over the module player and the platform's audio output.
#include "sound/music.h"

#include <cstdio>
#include <set>

#include "base/data_files.h"
#include "base/run_error.h"
#include "platform/platform.h"
#include "sound/s3m_layout.h"

SoundError::SoundError(std::string message, std::string detail)
    : std::runtime_error("MIDAS Error: " + message), Message(std::move(message)),
      Detail(std::move(detail)) {}

SoundConfig SoundSettings;
ModulePlayer* Player = nullptr;
PlayerInfoRecord PlayerInfo;

namespace {
std::unique_ptr<ModulePlayer> CurrentPlayer;
ModuleHandle* PlayingModule = nullptr;
uint32_t LastRowSerial = 0;
std::set<ModuleHandle*> LoadedModules; // loaded and not yet freed
// Ticks played again between two of the host's turns when a module is played up to a place.
constexpr uint64_t ReplayTicksATurn = 64;
// Where the player stood when the module playing began (nothing when it stood elsewhere than
// between two modules).
std::optional<ModulePlayer::IdlePlace> PlayStartedAt;

// Reads a data file for the sound system: a module whole (at most the largest a module can
// be), the configuration's first bytes. A file that cannot be read is the sound system's error.
std::vector<uint8_t> ReadSoundFile(const std::string& name, bool whole) {
    try {
        return whole ? ReadDataFile(name, "sound", ModuleFileLimit)
                     : ReadDataFileStart(name, "sound", SoundConfigBytes);
    } catch (const RunError& error) {
        // The settings are named by their whole path: they may be the user's own file, far
        // from the data.
        if (whole) throw SoundError("Unable to open file", error.Detail);
        throw SoundError("Unable to open file",
                         DataFilePath(name).string() + error.Detail.substr(name.size()));
    }
}

AudioFormat WantedFormat(const SoundConfig& config) {
    AudioFormat format;
    format.Rate = config.MixRate;
    format.Channels = (config.OutputMode & OutputMono) ? 1 : 2;
    format.Bits = (config.OutputMode & Output8Bit) ? 8 : 16;
    return format;
}

ModulePlayer& RequirePlayer() {
    if (!CurrentPlayer) throw SoundError("Sound system not initialized", {});
    return *CurrentPlayer;
}
} // namespace

void SoundSetDefaults() {
    SoundSettings = SoundConfig{};
}

void SoundLoadConfig(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadSoundFile(name, false);
    ParsedSoundConfig parsed = ParseSoundConfig(bytes);
    if (!parsed.Config) throw SoundError(parsed.Error, DataFilePath(name).string());
    SoundSettings = *parsed.Config;
}

namespace {
// Opens the audio output and makes the player, as SoundInit does; the rate it mixes at.
int OpenSound() {
    std::optional<AudioFormat> format;
    if (SoundSettings.Device != DeviceNoSound) {
        format = Platform().OpenAudio(WantedFormat(SoundSettings));
        if (!format && SoundSettings.Device != DeviceDetect)
            throw SoundError("Sound Device hardware failure", "no audio output could be opened");
    }
    // Told only where sound would be heard: a run that plays nothing (the scene list's unseen
    // run) has no output to miss.
    if (!format && SoundSettings.Device == DeviceDetect && Platform().AudioHeard())
        std::fprintf(stderr, "trox: no audio output found; the show plays in silence\n");
    const int rate = format ? format->Rate : SoundSettings.MixRate;
    CurrentPlayer = std::make_unique<ModulePlayer>(
        rate, Platform().AudioHeard() ? PlayerOutput::Heard : PlayerOutput::Unheard);
    return rate;
}
} // namespace

void SoundInit() {
    const int rate = OpenSound();
    Platform().StartAudio(CurrentPlayer.get(), rate);
}

namespace {
// Reads module Name into Bytes and checks it as the player needs it; what the layout found
// missing (a file cut short) comes back.
S3mLayout ReadModuleFile(const std::string& name, std::vector<uint8_t>& bytes) {
    bytes = ReadSoundFile(name, true);
    // The layout is checked against the file's size before the player allocates anything.
    const S3mLayout layout = CheckS3mLayout(bytes);
    if (!layout.Error.empty()) throw SoundError("Invalid module file", name + ": " + layout.Error);
    if (!IsPlayableModule(bytes)) throw SoundError("Invalid module file", name);
    return layout;
}
} // namespace

void CheckModuleFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    ReadModuleFile(name, bytes);
    // What ModulePlay does first: the player loads it.
    if (!LoadsAsModule(bytes)) throw SoundError("Invalid module file", name);
}

ModuleHandle* ModuleLoad(const std::string& name, ModuleFormat, void*) {
    GiveTurn();
    auto module = std::make_unique<ModuleHandle>();
    module->Data.Name = name;
    const S3mLayout layout = ReadModuleFile(name, module->Data.Bytes);
    if (!layout.Missing.empty())
        std::fprintf(stderr, "trox: %s is cut short: %s; playing what is there\n", name.c_str(),
                     layout.Missing.c_str());
    module->Data.Cells = ReadS3mCells(module->Data.Bytes);
    // Owned by the loaded set from here on: a turn that ends the show (the window closed)
    // leaves nothing behind.
    LoadedModules.insert(module.get());
    ModuleHandle* loaded = module.release();
    GiveTurn();
    return loaded;
}

void ModulePlay(ModuleHandle* module, int) {
    GiveTurn();
    ModulePlayer& player = RequirePlayer();
    PlayStartedAt = player.Idle();
    if (!player.Play(module->Data)) throw SoundError("Invalid module file", module->Data.Name);
    PlayingModule = module;
    Player = &player;
    PlayerInfo = PlayerInfoRecord{};
    LastRowSerial = 0;
    GiveTurn();
}

void PlayerSetPosition(ModulePlayer* player, int position) {
    if (player != nullptr) player->SetPosition(position);
}

void PlayerGetInfo(ModulePlayer* player, PlayerInfoRecord*& info) {
    if (player != nullptr) {
        const ModulePlayer::HeardState heard = player->StateAt(Platform().HeardSample());
        PlayerInfo = heard.State;
        PlayerInfo.NewRow = heard.RowSerial != LastRowSerial ? 1 : 0;
        LastRowSerial = heard.RowSerial;
    }
    info = &PlayerInfo;
}

void ModuleStop(ModuleHandle* module) {
    if (CurrentPlayer && module == PlayingModule) {
        CurrentPlayer->Stop();
        PlayingModule = nullptr;
    }
}

void ModuleFree(ModuleHandle* module) {
    ModuleStop(module);
    LoadedModules.erase(module);
    delete module;
}

void SoundClose() {
    Platform().StartAudio(nullptr, 0);
    Platform().CloseAudio();
    Player = nullptr;
    PlayingModule = nullptr;
    CurrentPlayer.reset();
    // A show that ends early (a failure, the window closed, Ctrl+C) leaves its module loaded:
    // nothing can play it any more, so it goes too.
    for (ModuleHandle* module : LoadedModules)
        delete module;
    LoadedModules.clear();
}

std::optional<SoundPlace> KeepSoundPlace(const ModuleHandle* held) {
    if (!CurrentPlayer || held != PlayingModule) return std::nullopt;
    const std::optional<AudioPlace> audio = Platform().SeekingAudioPlace();
    const int rate = CurrentPlayer->Rate();
    if (!audio || audio->SamplesTaken != FrameStartSample(audio->FramesPassed, rate))
        return std::nullopt;
    const std::optional<ModulePlayer::Progress> played = CurrentPlayer->PlayProgress();
    if (PlayingModule == nullptr || LoadedModules.size() != 1 || !PlayStartedAt || !played ||
        PlayStartedAt->Samples + played->Mixed != audio->SamplesTaken)
        return std::nullopt;
    return SoundPlace{*audio,         rate,   LastRowSerial, PlayingModule->Data.Name,
                      *PlayStartedAt, *played};
}

bool ResumeSound(const SoundPlace& place, ModuleHandle*& playing) {
    playing = nullptr;
    if (OpenSound() != place.Rate) {
        SoundClose();
        return false;
    }
    CurrentPlayer->GoOnFrom(place.Mixed);
    playing = ModuleLoad(place.Module, S3mPlayer);
    ModulePlay(playing, 0);
    // A long stretch of music at times: the host has its turns meanwhile.
    while (!CurrentPlayer->PlayAgainToward(place.Played, ReplayTicksATurn))
        GiveTurn();
    LastRowSerial = place.LastRowSerial;
    Platform().ResumeAudio(CurrentPlayer.get(), place.Rate, place.Audio);
    return true;
}
