// The sound system over the module player and the platform's audio output.
#include "sound/music.h"

#include <cstdio>

#include "assets/data_files.h"
#include "platform/platform.h"
#include "base/run_error.h"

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

// Reads a data file for the sound system; a missing file is the sound system's error.
std::vector<uint8_t> ReadSoundFile(const std::string& name) {
    try {
        return ReadDataFile(name, "sound");
    } catch (const RunError& error) {
        throw SoundError("Unable to open file", error.Detail);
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
    const std::vector<uint8_t> bytes = ReadSoundFile(name);
    ParsedSoundConfig parsed = ParseSoundConfig(bytes);
    if (!parsed.Config) throw SoundError(parsed.Error, name);
    SoundSettings = *parsed.Config;
}

void SoundInit() {
    std::optional<AudioFormat> format;
    if (SoundSettings.Device != DeviceNoSound) {
        format = Platform().OpenAudio(WantedFormat(SoundSettings));
        if (!format && SoundSettings.Device != DeviceDetect)
            throw SoundError("Sound Device hardware failure", "no audio output could be opened");
    }
    if (!format && SoundSettings.Device == DeviceDetect)
        std::fprintf(stderr, "trox: no audio output found; the show plays in silence\n");
    const int rate = format ? format->Rate : SoundSettings.MixRate;
    CurrentPlayer = std::make_unique<ModulePlayer>(rate);
    Platform().StartAudio(CurrentPlayer.get(), rate);
}

void RetraceMeasure(uint16_t& syncValue) {
    syncValue = 1193182 / 70;
}

void RetraceSyncStart(uint16_t, void (*beforeRetrace)(), void (*)(), void (*)()) {
    SetFrameCallback(beforeRetrace);
}

void RetraceSyncStop() {
    SetFrameCallback(nullptr);
}

ModuleHandle* ModuleLoad(const std::string& name, ModuleFormat, void*) {
    auto module = std::make_unique<ModuleHandle>();
    module->Data.Name = name;
    module->Data.Bytes = ReadSoundFile(name);
    if (!IsPlayableModule(module->Data.Bytes)) throw SoundError("Invalid module file", name);
    module->Data.Cells = ReadS3mCells(module->Data.Bytes);
    return module.release();
}

void ModulePlay(ModuleHandle* module, int) {
    ModulePlayer& player = RequirePlayer();
    if (!player.Play(module->Data)) throw SoundError("Invalid module file", module->Data.Name);
    PlayingModule = module;
    Player = &player;
    PlayerInfo = PlayerInfoRecord{};
    LastRowSerial = 0;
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
    delete module;
}

void SoundClose() {
    Platform().StartAudio(nullptr, 0);
    Platform().CloseAudio();
    Player = nullptr;
    PlayingModule = nullptr;
    CurrentPlayer.reset();
}
