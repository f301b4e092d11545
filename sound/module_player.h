// The module player: renders an S3M module tick by tick through libxmp and keeps, for every
// rendered tick, the player state that goes with its samples, so that the state can be looked
// up for the sample being heard rather than the one being rendered.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "sound/player_info.h"
#include "sound/s3m_cells.h"

// A loaded module: the file's bytes and its raw pattern cells.
struct ModuleData {
    std::string Name;
    std::vector<uint8_t> Bytes;
    S3mCells Cells;
};

// Checks that Bytes hold an S3M module the player can play (its layout fits the file, and the
// player library takes it); on failure returns false. Here and below, memory that runs out in
// the player library throws std::bad_alloc: a good module is never called bad for want of it.
bool IsPlayableModule(std::span<const uint8_t> bytes);
// True when the player library loads the module in Bytes (as it does to play it).
bool LoadsAsModule(std::span<const uint8_t> bytes);
// The length of the module in Bytes played once, in seconds (0 when it cannot be played).
double ModuleLengthSeconds(std::span<const uint8_t> bytes);

// Whether the samples a player gives are listened to. Unheard, the player gives silence and
// mixes the module as cheaply as its library can (one channel, no interpolation): the ticks,
// their lengths and every state on the timeline stay exactly those of the heard mix, as they
// depend on the module and the rate alone.
enum class PlayerOutput { Heard, Unheard };

class ModulePlayer final : public AudioSource {
  public:
    // Mixes stereo 16-bit at Rate Hz.
    explicit ModulePlayer(int rate, PlayerOutput output = PlayerOutput::Heard);
    ~ModulePlayer() override;
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    int Rate() const { return MixRate; }
    // Starts Module from position 0 (the module must stay alive while it plays). False if the
    // player library refuses it.
    bool Play(const ModuleData& module);
    // Stops at once: pending audio is dropped and the player is silent.
    void Stop();
    // Continues at row 0 of order Position, from the next tick.
    void SetPosition(int position);
    // The state of the tick that holds sample Sample (counted like the mixed samples), and the
    // serial number of its row (it changes with every row played).
    struct HeardState {
        PlayerInfoRecord State;
        uint32_t RowSerial = 0;
    };
    HeardState StateAt(uint64_t sample);
    // Fills Frames stereo frames: the module when one plays and is heard, silence otherwise.
    // Memory that runs out here (on the audio device's thread, where nothing can be thrown)
    // gives silence, and the next StateAt throws std::bad_alloc.
    void Mix(int16_t* stereo, size_t frames) override;
    // Counts the modules started.
    uint32_t Starts() const override { return StartCount.load(); }

    // Where a player that plays nothing stands: the samples it has mixed and the rows it has
    // counted. Nothing while a module plays.
    struct IdlePlace {
        uint64_t Samples = 0;
        uint32_t RowSerial = 0;
    };
    std::optional<IdlePlace> Idle();
    // Makes a player that has played nothing yet stand where an idle one stood: what it mixes
    // and counts next goes on from Place.
    void GoOnFrom(const IdlePlace& place);

    // How far the module playing has come since Play: the ticks rendered, the samples mixed,
    // and each SetPosition with the ticks rendered before it. Nothing while none plays.
    struct Progress {
        uint64_t Ticks = 0;
        uint64_t Mixed = 0;
        std::vector<std::pair<uint64_t, int>> Positions;
    };
    std::optional<Progress> PlayProgress();
    // Right after Play, on a player that stood where the one that made Progress stood when it
    // began the same module: renders and mixes (the samples dropped) toward Progress, at most
    // Ticks ticks a call, so that the player and the library's playing of the module come to be
    // as they were there. True once they are.
    bool PlayAgainToward(const Progress& progress, uint64_t ticks);

  private:
    struct Tick {
        uint64_t Start = 0; // first sample of the tick
        uint32_t RowSerial = 0;
        PlayerInfoRecord State;
    };
    void RenderTick();
    void MixLocked(int16_t* stereo, size_t frames);
    // Drops rendered samples, as mixing them out would, until End have been mixed or none wait.
    void DropRenderedUpTo(uint64_t end);

    std::mutex Lock;
    int MixRate;
    PlayerOutput Output;
    void* Context; // the libxmp context
    const ModuleData* Current = nullptr;
    std::vector<int16_t> Pending; // rendered, not yet mixed out
    size_t PendingRead = 0;
    uint64_t MixedFrames = 0;
    uint64_t RenderedFrames = 0;
    uint32_t RowSerial = 0;
    uint64_t MixedAtPlay = 0;                           // MixedFrames when the module began
    uint64_t TicksPlayed = 0;                           // ticks rendered since
    std::vector<std::pair<uint64_t, int>> PositionsSet; // SetPosition since: ticks before, position
    std::array<uint8_t, MaxChannels> Bars{};
    std::deque<Tick> Timeline;
    std::atomic<uint32_t> StartCount{0};
    bool OutOfMemory = false; // a Mix ran out of memory; told by the next StateAt
};
