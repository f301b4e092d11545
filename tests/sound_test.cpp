// The sound configuration, the module player's record and its timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <tuple>

#include "base/data_files.h"
#include "content/music/s3m_writer.h"
#include "content/music/song.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "sound/module_player.h"
#include "sound/music.h"
#include "sound/sound_config.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"

namespace {
std::vector<uint8_t> ConfigBytes(std::initializer_list<int> words) {
    std::vector<uint8_t> bytes;
    for (int w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    return bytes;
}

constexpr int Rate = 44100;
constexpr int TickSamples = 882; // at 125 beats a minute

// Renders the module tick by tick and returns the record at the start of every tick.
std::vector<PlayerInfoRecord> TickStates(const TestModule& module, int ticks) {
    ModuleData data;
    data.Bytes = BuildS3m(module);
    data.Cells = ReadS3mCells(data.Bytes);
    ModulePlayer player(Rate);
    EXPECT_TRUE(player.Play(data));
    std::vector<int16_t> buffer(2 * TickSamples);
    std::vector<PlayerInfoRecord> states;
    for (int t = 0; t < ticks; ++t) {
        states.push_back(player.StateAt(static_cast<uint64_t>(t) * TickSamples).State);
        player.Mix(buffer.data(), TickSamples);
    }
    return states;
}
// What differs between two states a player gives ("" when nothing does): the row's serial,
// the record's head, and each channel's fields.
std::string StateDifference(const ModulePlayer::HeardState& a, const ModulePlayer::HeardState& b) {
    if (a.RowSerial != b.RowSerial) return "row serial";
    if (std::memcmp(&a.State, &b.State, offsetof(PlayerInfoRecord, Channels)) != 0) return "record";
    for (size_t c = 0; c < a.State.ChannelCount; ++c) {
        const ChannelInfo &x = a.State.Channels[c], &y = b.State.Channels[c];
        if (std::tie(x.Flags, x.Sample, x.Note, x.Volume, x.Command, x.Info, x.VolumeBar) !=
            std::tie(y.Flags, y.Sample, y.Note, y.Volume, y.Command, y.Info, y.VolumeBar))
            return "channel " + std::to_string(c);
    }
    return "";
}
} // namespace

TEST(SoundConfig, ReadsSevenWordsAndChecksThem) {
    struct Case {
        std::vector<uint8_t> Bytes;
        bool Ok;
        const char* ErrorMentions;
    };
    std::vector<uint8_t> longer = ConfigBytes({4, -1, -1, -1, -1, 22050, 9});
    longer.push_back(0x99);
    const Case cases[] = {
        {ConfigBytes({-1, -1, -1, -1, -1, 44100, 0}), true, ""},
        {ConfigBytes({4, -1, -1, -1, -1, 44100, 10}), true, ""},
        {longer, true, ""},
        {std::vector<uint8_t>(13, 0), false, "Unexpected end of file"},
        {{}, false, "Unexpected end of file"},
        {ConfigBytes({5, -1, -1, -1, -1, 44100, 0}), false, "Device 5"},
        {ConfigBytes({-2, -1, -1, -1, -1, 44100, 0}), false, "Device -2"},
        {ConfigBytes({3, 9, -1, -1, -1, 44100, 0}), false, "CardType 9"},
        {ConfigBytes({3, -1, -1, -1, -1, 100, 0}), false, "MixRate 100"},
        {ConfigBytes({3, -1, -1, -1, -1, 44100, 3}), false, "OutputMode 3"},
        {ConfigBytes({3, -1, -1, -1, 9, 44100, 0}), false, "Dma 9"},
    };
    for (const Case& c : cases) {
        const ParsedSoundConfig parsed = ParseSoundConfig(c.Bytes);
        EXPECT_EQ(parsed.Config.has_value(), c.Ok) << parsed.Error;
        EXPECT_NE(parsed.Error.find(c.ErrorMentions), std::string::npos) << parsed.Error;
    }
    const SoundConfig config = *ParseSoundConfig(longer).Config;
    EXPECT_EQ(config.Device, 4);
    EXPECT_EQ(config.CardType, -1);
    EXPECT_EQ(config.MixRate, 22050);
    EXPECT_EQ(config.OutputMode, 9);
}

TEST(SoundConfig, NameIsFoundWhateverItsCase) {
    const auto dir = FreshFolder("config-case");
    const auto bytes = ConfigBytes({4, -1, -1, -1, -1, 32000, 0});
    WriteFile(dir / "trox.cfg", bytes);
    DataDirectory = dir;
    SoundSetDefaults();
    EXPECT_EQ(SoundSettings.MixRate, 44100);
    SoundLoadConfig("trox.CFG");
    EXPECT_EQ(SoundSettings.Device, 4);
    EXPECT_EQ(SoundSettings.MixRate, 32000);
    EXPECT_THROW(SoundLoadConfig("missing.cfg"), SoundError);
    DataDirectory = ".";
    std::filesystem::remove_all(dir);
}

TEST(ModulePlayer, VolumeBarRisesOnNotesAndFallsOneATick) {
    // Channel 2: a note at the instrument's volume (48), a note with volume 20, a note
    // delayed by three ticks (volume 30), a note under tone portamento (no trigger), silence.
    TestModule module;
    module.Orders = {0};
    module.Patterns = {{
        {.Row = 0, .Channel = 2, .Note = 0x40, .Instrument = 1},
        {.Row = 2, .Channel = 2, .Note = 0x42, .Instrument = 1, .Volume = 20},
        {.Row = 4,
         .Channel = 2,
         .Note = 0x44,
         .Instrument = 1,
         .Volume = 30,
         .Command = 19,
         .Info = 0xD3},
        {.Row = 6, .Channel = 2, .Note = 0x47, .Command = 7, .Info = 0x10},
    }};
    const auto states = TickStates(module, 6 * 12);
    auto bar = [&](int tick) { return states[tick].Channels[2].VolumeBar; };
    EXPECT_EQ(bar(0), 48);
    EXPECT_EQ(bar(5), 43);
    EXPECT_EQ(bar(12), 20); // row 2
    EXPECT_EQ(bar(17), 15);
    EXPECT_EQ(bar(24), 8); // row 4: the delayed note has not sounded yet
    EXPECT_EQ(bar(26), 6);
    EXPECT_EQ(bar(27), 30); // tick 3 of row 4
    EXPECT_EQ(bar(36), 21); // row 6: tone portamento starts no note
    EXPECT_EQ(bar(36 + 21), 0);
    EXPECT_EQ(bar(71), 0); // it stays at 0
    EXPECT_EQ(states[0].Channels[0].VolumeBar, 0);
    EXPECT_EQ(states[27].Channels[2].Command, 19);
    EXPECT_EQ(states[27].Channels[2].Info, 0xD3);
    EXPECT_EQ(states[0].ChannelCount, 4);
}

TEST(ModulePlayer, PositionAndRowFollowTheTicksAndTheModuleLoops) {
    TestModule module;
    module.Speed = 2;
    module.Orders = {0, 1};
    module.Patterns = {{{.Row = 0, .Channel = 0, .Note = 0x40, .Instrument = 1}},
                       {{.Row = 0, .Channel = 0, .Note = 0x40, .Instrument = 1}}};
    const auto states = TickStates(module, 2 * 64 * 2 + 4);
    for (int tick : {0, 1, 2, 127, 128, 255}) {
        EXPECT_EQ(states[tick].Position, tick / 128) << tick;
        EXPECT_EQ(states[tick].Row, tick / 2 % 64) << tick;
        EXPECT_EQ(states[tick].Speed, 2);
        EXPECT_EQ(states[tick].Tempo, 125);
        EXPECT_EQ(states[tick].LoopCount, 0);
    }
    // At its end the module starts again from the first position.
    EXPECT_EQ(states[256].Position, 0);
    EXPECT_EQ(states[256].Row, 0);
    EXPECT_EQ(states[256].LoopCount, 1);
}

TEST(ModulePlayer, StateIsThatOfTheSampleHeardNotTheLastRendered) {
    TestModule module;
    module.Speed = 1;
    module.Orders = {0};
    module.Patterns = {{}};
    ModuleData data;
    data.Bytes = BuildS3m(module);
    ModulePlayer player(Rate);
    ASSERT_TRUE(player.Play(data));
    std::vector<int16_t> buffer(2 * 20 * TickSamples);
    player.Mix(buffer.data(), 20 * TickSamples); // the device buffered twenty rows ahead
    EXPECT_EQ(player.StateAt(0).State.Row, 0);
    EXPECT_EQ(player.StateAt(5 * TickSamples - 1).State.Row, 4);
    EXPECT_EQ(player.StateAt(5 * TickSamples).State.Row, 5);
    EXPECT_EQ(player.StateAt(19 * TickSamples + 10).State.Row, 19);
    // Stopping drops what was rendered: silence from there.
    player.Stop();
    player.Mix(buffer.data(), TickSamples);
    for (int16_t s : std::span(buffer).first(2 * TickSamples))
        ASSERT_EQ(s, 0);
}

// Unheard, a player gives silence and mixes more cheaply, but every frame of every default
// module finds the same tick state as when heard: the cheaper mix moves no tick, no row, no
// volume (notes that end with their sample included).
TEST(ModulePlayer, UnheardPlayerKeepsTheHeardTimelineAndGivesSilence) {
    for (content::music::Song& song : content::music::ComposeAllSongs()) {
        SCOPED_TRACE(song.fileName);
        ModuleData data;
        data.Bytes = content::music::WriteS3m(song.module);
        data.Cells = ReadS3mCells(data.Bytes);
        ModulePlayer heard(Rate), unheard(Rate, PlayerOutput::Unheard);
        ASSERT_TRUE(heard.Play(data));
        ASSERT_TRUE(unheard.Play(data));
        constexpr size_t FrameSamples = Rate / 70;
        std::vector<int16_t> heardMix(2 * FrameSamples), unheardMix(2 * FrameSamples);
        int64_t loudest = 0, unheardLoudest = 0;
        const auto frames = static_cast<uint64_t>(ModuleLengthSeconds(data.Bytes) * 70) + 140;
        for (uint64_t f = 0; f < frames; ++f) {
            const uint64_t sample = f * FrameSamples;
            ASSERT_EQ(StateDifference(heard.StateAt(sample), unheard.StateAt(sample)), "")
                << "frame " << f;
            heard.Mix(heardMix.data(), FrameSamples);
            unheard.Mix(unheardMix.data(), FrameSamples);
            for (size_t i = 0; i < heardMix.size(); ++i) {
                loudest = std::max<int64_t>(loudest, std::abs(heardMix[i]));
                unheardLoudest = std::max<int64_t>(unheardLoudest, std::abs(unheardMix[i]));
            }
        }
        EXPECT_GT(loudest, 1000);
        EXPECT_EQ(unheardLoudest, 0);
    }
}

TEST(Music, PlayerGetInfoReportsNewRowsOnce) {
    const auto dir = FreshFolder("music-newrow");
    TestModule module;
    module.Orders = {0};
    module.Patterns = {{}};
    const auto bytes = BuildS3m(module);
    WriteFile(dir / "tune.s3m", bytes);
    DataDirectory = dir;
    SoundSettings = SoundConfig{};
    SoundSettings.Device = DeviceNoSound;
    SoundInit(); // the headless platform: the music advances 1/70 s a frame
    ModuleHandle* tune = ModuleLoad("tune.s3m", S3mPlayer);
    ModulePlay(tune, 0);
    PlayerInfoRecord* info = nullptr;
    PlayerGetInfo(Player, info);
    EXPECT_EQ(info, &PlayerInfo);
    EXPECT_EQ(info->NewRow, 1);
    PlayerGetInfo(Player, info);
    EXPECT_EQ(info->NewRow, 0);
    int rows = 0;
    for (int frame = 0; frame < 70; ++frame) { // one second: 125 * 2 / 5 = 50 ticks, 8 rows
        WaitRetrace();
        PlayerGetInfo(Player, info);
        rows += info->NewRow;
    }
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(info->Row, 8);
    EXPECT_THROW(ModuleLoad("missing.s3m", S3mPlayer), SoundError);
    ModuleStop(tune);
    ModuleFree(tune);
    SoundClose();
    DataDirectory = ".";
    std::filesystem::remove_all(dir);
}

// A module played again, unheard, up to where another player of it stood (the samples it had
// mixed, the ticks it had rendered ahead, a position set on the way) goes on as that one does:
// the same samples, the same records and rows, heard or not.
TEST(ModulePlayer, PlayedAgainToAPlaceItGoesOnAsTheFirstDid) {
    content::music::Song song = content::music::ComposeAllSongs().front();
    ModuleData data;
    data.Bytes = content::music::WriteS3m(song.module);
    data.Cells = ReadS3mCells(data.Bytes);
    constexpr size_t FrameSamples = Rate / 70;
    const ModulePlayer::IdlePlace start{123456, 42};
    for (const PlayerOutput output : {PlayerOutput::Heard, PlayerOutput::Unheard}) {
        ModulePlayer first(Rate, output), again(Rate, output);
        std::vector<int16_t> mixed(2 * FrameSamples), mixedAgain(2 * FrameSamples);
        first.GoOnFrom(start);
        ASSERT_TRUE(first.Play(data));
        first.SetPosition(0);
        for (uint64_t f = 0; f < 300; ++f) {
            if (f == 150) first.SetPosition(2);
            // The record asked for ahead of the samples mixed, as a live output does.
            first.StateAt(start.Samples + (f + 2) * FrameSamples);
            first.Mix(mixed.data(), FrameSamples);
        }
        const std::optional<ModulePlayer::Progress> progress = first.PlayProgress();
        ASSERT_TRUE(progress.has_value());
        EXPECT_EQ(progress->Mixed, 300 * FrameSamples);
        again.GoOnFrom(start);
        ASSERT_TRUE(again.Play(data));
        // A few ticks a call, as the page's turns come between them.
        int calls = 1;
        while (!again.PlayAgainToward(*progress, 16))
            ++calls;
        EXPECT_GT(calls, 2);
        for (uint64_t f = 300; f < 600; ++f) {
            const uint64_t sample = start.Samples + f * FrameSamples;
            ASSERT_EQ(StateDifference(first.StateAt(sample), again.StateAt(sample)), "")
                << "frame " << f;
            first.Mix(mixed.data(), FrameSamples);
            again.Mix(mixedAgain.data(), FrameSamples);
            ASSERT_EQ(mixed, mixedAgain) << "frame " << f;
        }
    }
}
