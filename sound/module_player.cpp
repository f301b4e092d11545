// Rendering a module tick by tick, with the player state of every tick on a timeline.
#include "sound/module_player.h"

#include "sound/s3m_layout.h"

#include <xmp.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {
xmp_context Xmp(void* context) {
    return static_cast<xmp_context>(context);
}

// Ticks kept on the timeline: far more than any audio buffer holds (about 40 s).
constexpr size_t TimelineTicks = 2048;

const char* CommandNames[27] = {
    "",
    "Set Speed",          // A
    "Position Jump",      // B
    "Pattern Break",      // C
    "Volume Slide",       // D
    "Portamento Down",    // E
    "Portamento Up",      // F
    "Tone Portamento",    // G
    "Vibrato",            // H
    "Tremor",             // I
    "Arpeggio",           // J
    "Vibrato+Vol Slide",  // K
    "Tone Porta+Vol Sl",  // L
    "Set Channel Volume", // M
    "Channel Vol Slide",  // N
    "Sample Offset",      // O
    "Panning Slide",      // P
    "Retrigger Note",     // Q
    "Tremolo",            // R
    "Special",            // S
    "Set Tempo",          // T
    "Fine Vibrato",       // U
    "Set Global Volume",  // V
    "Global Vol Slide",   // W
    "Set Panning",        // X
    "Panbrello",          // Y
    "MIDI Macro",         // Z
};

bool IsTonePortamento(int effect) {
    return effect == 0x03 || effect == 0x05;
}

// The tick of the row on which the cell's note sounds: its note delay, or 0.
int NoteDelayTick(const xmp_event& event) {
    if (event.fxt == 0x0e && (event.fxp >> 4) == 0xD) return event.fxp & 15;
    if (event.f2t == 0x0e && (event.f2p >> 4) == 0xD) return event.f2p & 15;
    return 0;
}

// A note starts on the channel in this tick: a note in the cell, no tone portamento, and this
// is the cell's note-delay tick (a delay of the row's length or more never sounds).
bool NoteTriggered(const xmp_channel_info& channel, int frame) {
    const xmp_event& event = channel.event;
    if (event.note < 1 || event.note > 121) return false;
    if (IsTonePortamento(event.fxt) || IsTonePortamento(event.f2t)) return false;
    return frame == NoteDelayTick(event);
}

uint8_t S3mNote(int xmpNote) {
    if (xmpNote < 12 || xmpNote > 131) return 0xFF;
    const int note = xmpNote - 12;
    return static_cast<uint8_t>((note / 12) << 4 | (note % 12));
}
} // namespace

namespace {
// The player library's answer Result, with memory running out thrown: loading from memory,
// the library's system error can only be that, and a refusal that comes with errno ENOMEM (set
// by the allocation that failed) is not the module's fault. Call with errno cleared before the
// library's call.
int Checked(int result) {
    if (result == -XMP_ERROR_SYSTEM || (result != 0 && errno == ENOMEM)) throw std::bad_alloc();
    return result;
}

xmp_context NewContext() {
    xmp_context context = xmp_create_context();
    if (context == nullptr) throw std::bad_alloc();
    return context;
}
} // namespace

bool IsPlayableModule(std::span<const uint8_t> bytes) {
    if (!CheckS3mLayout(bytes).Error.empty()) return false;
    xmp_test_info info;
    errno = 0;
    return Checked(xmp_test_module_from_memory(const_cast<uint8_t*>(bytes.data()),
                                               static_cast<long>(bytes.size()), &info)) == 0;
}

namespace {
// Loads the module in Bytes into a player context of its own and hands that to Use; false
// when the library does not take it.
template <typename UseFn> bool WithLoadedModule(std::span<const uint8_t> bytes, UseFn use) {
    if (!IsPlayableModule(bytes)) return false;
    xmp_context context = NewContext();
    errno = 0;
    const int result = xmp_load_module_from_memory(context, const_cast<uint8_t*>(bytes.data()),
                                                   static_cast<long>(bytes.size()));
    const bool outOfMemory = result == -XMP_ERROR_SYSTEM || (result != 0 && errno == ENOMEM);
    if (result == 0) {
        use(context);
        xmp_release_module(context);
    }
    xmp_free_context(context);
    if (outOfMemory) throw std::bad_alloc();
    return result == 0;
}
} // namespace

bool LoadsAsModule(std::span<const uint8_t> bytes) {
    return WithLoadedModule(bytes, [](xmp_context) {});
}

double ModuleLengthSeconds(std::span<const uint8_t> bytes) {
    double seconds = 0;
    WithLoadedModule(bytes, [&](xmp_context context) {
        xmp_module_info info;
        xmp_get_module_info(context, &info);
        if (info.num_sequences > 0) seconds = info.seq_data[0].duration / 1000.0;
    });
    return seconds;
}

ModulePlayer::ModulePlayer(int rate, PlayerOutput output)
    : MixRate(rate), Output(output), Context(NewContext()) {}

ModulePlayer::~ModulePlayer() {
    Stop();
    xmp_free_context(Xmp(Context));
}

bool ModulePlayer::Play(const ModuleData& module) {
    std::lock_guard guard(Lock);
    if (Current != nullptr) {
        xmp_end_player(Xmp(Context));
        xmp_release_module(Xmp(Context));
        Current = nullptr;
    }
    Timeline.clear();
    Bars.fill(0);
    Pending.clear();
    PendingRead = 0;
    RenderedFrames = MixedFrames;
    errno = 0;
    if (Checked(xmp_load_module_from_memory(Xmp(Context), const_cast<uint8_t*>(module.Bytes.data()),
                                            static_cast<long>(module.Bytes.size()))) != 0)
        return false;
    const bool heard = Output == PlayerOutput::Heard;
    errno = 0;
    if (const int started = xmp_start_player(Xmp(Context), MixRate, heard ? 0 : XMP_FORMAT_MONO);
        started != 0) {
        xmp_release_module(Xmp(Context));
        Checked(started);
        return false;
    }
    xmp_set_player(Xmp(Context), XMP_PLAYER_VOLUME, 100);
    if (!heard) xmp_set_player(Xmp(Context), XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
    Current = &module;
    MixedAtPlay = MixedFrames;
    TicksPlayed = 0;
    PositionsSet.clear();
    StartCount.fetch_add(1);
    return true;
}

void ModulePlayer::Stop() {
    std::lock_guard guard(Lock);
    if (Current == nullptr) return;
    xmp_end_player(Xmp(Context));
    xmp_release_module(Xmp(Context));
    Current = nullptr;
    // Drop what was rendered but not yet mixed out: the music stops now.
    Pending.clear();
    PendingRead = 0;
    RenderedFrames = MixedFrames;
    Timeline.clear();
}

std::optional<ModulePlayer::IdlePlace> ModulePlayer::Idle() {
    std::lock_guard guard(Lock);
    if (Current != nullptr || OutOfMemory || PendingRead != Pending.size() ||
        RenderedFrames != MixedFrames)
        return std::nullopt;
    return IdlePlace{MixedFrames, RowSerial};
}

void ModulePlayer::GoOnFrom(const IdlePlace& place) {
    std::lock_guard guard(Lock);
    MixedFrames = place.Samples;
    RenderedFrames = place.Samples;
    RowSerial = place.RowSerial;
}

void ModulePlayer::SetPosition(int position) {
    std::lock_guard guard(Lock);
    if (Current == nullptr) return;
    xmp_set_position(Xmp(Context), position);
    PositionsSet.emplace_back(TicksPlayed, position);
}

std::optional<ModulePlayer::Progress> ModulePlayer::PlayProgress() {
    std::lock_guard guard(Lock);
    if (Current == nullptr || OutOfMemory) return std::nullopt;
    return Progress{TicksPlayed, MixedFrames - MixedAtPlay, PositionsSet};
}

bool ModulePlayer::PlayAgainToward(const Progress& progress, uint64_t ticks) {
    std::lock_guard guard(Lock);
    if (Current == nullptr) return true;
    const uint64_t end = MixedAtPlay + progress.Mixed;
    for (uint64_t rendered = 0;; ++rendered) {
        // The positions set before this tick, as they were set (those done are in PositionsSet).
        for (size_t next = PositionsSet.size();
             next < progress.Positions.size() && progress.Positions[next].first <= TicksPlayed;
             ++next) {
            xmp_set_position(Xmp(Context), progress.Positions[next].second);
            PositionsSet.push_back(progress.Positions[next]);
        }
        if (TicksPlayed >= progress.Ticks) break;
        if (rendered == ticks) return false;
        RenderTick();
        DropRenderedUpTo(end);
    }
    DropRenderedUpTo(end);
    return true;
}

void ModulePlayer::DropRenderedUpTo(uint64_t end) {
    if (Output == PlayerOutput::Unheard) {
        // Unheard, nothing waits: a mix counts its frames and renders the ticks they reach.
        MixedFrames = std::min(end, RenderedFrames);
        return;
    }
    const size_t take = static_cast<size_t>(
        std::min<uint64_t>(end - std::min(end, MixedFrames), (Pending.size() - PendingRead) / 2));
    PendingRead += take * 2;
    MixedFrames += take;
    if (PendingRead == Pending.size()) {
        Pending.clear();
        PendingRead = 0;
    }
}

void ModulePlayer::RenderTick() {
    xmp_play_frame(Xmp(Context));
    ++TicksPlayed;
    xmp_frame_info frame;
    xmp_get_frame_info(Xmp(Context), &frame);

    Tick tick;
    tick.Start = RenderedFrames;
    if (frame.frame == 0) ++RowSerial;
    tick.RowSerial = RowSerial;
    PlayerInfoRecord& state = tick.State;
    xmp_module_info info;
    xmp_get_module_info(Xmp(Context), &info);
    const int channels = std::clamp(info.mod != nullptr ? info.mod->chn : 0, 0, MaxChannels);
    state.ChannelCount = static_cast<uint16_t>(channels);
    state.Speed = static_cast<uint16_t>(frame.speed);
    state.Tempo = static_cast<uint16_t>(frame.bpm);
    state.Position = static_cast<uint16_t>(frame.pos);
    state.Pattern = static_cast<uint16_t>(frame.pattern);
    state.Row = static_cast<uint16_t>(frame.row);
    state.LoopCount = static_cast<uint16_t>(frame.loop_count);
    for (int c = 0; c < channels; ++c) {
        const xmp_channel_info& source = frame.channel_info[c];
        ChannelInfo& channel = state.Channels[c];
        const bool triggered = NoteTriggered(source, frame.frame);
        const auto volume = static_cast<uint8_t>(std::clamp<int>(source.volume, 0, 64));
        Bars[c] = Bars[c] > 0 ? static_cast<uint8_t>(Bars[c] - 1) : 0;
        if (triggered) Bars[c] = volume;
        channel.Flags = static_cast<uint8_t>((triggered ? 1 : 0) | (volume > 0 ? 2 : 0));
        channel.Sample = source.note == 255 ? 0 : static_cast<uint8_t>(source.instrument + 1);
        channel.Note = S3mNote(source.note);
        channel.Volume = volume;
        const S3mCell cell = Current->Cells.At(frame.pattern, frame.row, c);
        channel.Command = cell.Command;
        channel.Info = cell.Info;
        channel.CommandName = cell.Command <= 26 ? CommandNames[cell.Command] : "";
        channel.VolumeBar = Bars[c];
    }
    Timeline.push_back(tick);
    if (Timeline.size() > TimelineTicks) Timeline.pop_front();

    const auto* samples = static_cast<const int16_t*>(frame.buffer);
    const size_t count = static_cast<size_t>(frame.buffer_size) / sizeof(int16_t);
    if (Output == PlayerOutput::Unheard) {
        // The tick's one-channel mix is dropped: it only moves the timeline on.
        RenderedFrames += count;
        return;
    }
    if (PendingRead > 0 && PendingRead == Pending.size()) {
        Pending.clear();
        PendingRead = 0;
    }
    Pending.insert(Pending.end(), samples, samples + count);
    RenderedFrames += count / 2;
}

void ModulePlayer::Mix(int16_t* stereo, size_t frames) {
    std::lock_guard guard(Lock);
    try {
        MixLocked(stereo, frames);
    } catch (const std::bad_alloc&) {
        std::fill(stereo, stereo + 2 * frames, int16_t{0});
        OutOfMemory = true;
    }
}

void ModulePlayer::MixLocked(int16_t* stereo, size_t frames) {
    if (Output == PlayerOutput::Unheard) {
        // Silence, rendering the ticks that the frames pass through.
        std::fill(stereo, stereo + 2 * frames, int16_t{0});
        MixedFrames += frames;
        while (Current != nullptr && RenderedFrames < MixedFrames)
            RenderTick();
        RenderedFrames = std::max(RenderedFrames, MixedFrames);
        return;
    }
    size_t done = 0;
    while (done < frames) {
        if (PendingRead == Pending.size()) {
            if (Current == nullptr) {
                std::fill(stereo + 2 * done, stereo + 2 * frames, int16_t{0});
                RenderedFrames += frames - done;
                done = frames;
                break;
            }
            RenderTick();
            continue;
        }
        const size_t take = std::min(frames - done, (Pending.size() - PendingRead) / 2);
        std::memcpy(stereo + 2 * done, Pending.data() + PendingRead, take * 2 * sizeof(int16_t));
        PendingRead += take * 2;
        done += take;
    }
    MixedFrames += frames;
    if (PendingRead == Pending.size()) {
        Pending.clear();
        PendingRead = 0;
    }
}

ModulePlayer::HeardState ModulePlayer::StateAt(uint64_t sample) {
    std::lock_guard guard(Lock);
    if (OutOfMemory) throw std::bad_alloc();
    // Offline the sample asked for can be the first of a tick not rendered yet.
    while (Current != nullptr && sample >= RenderedFrames)
        RenderTick();
    if (Timeline.empty()) return {};
    // The last tick that starts at or before Sample; before the first, the first.
    auto after = std::upper_bound(Timeline.begin(), Timeline.end(), sample,
                                  [](uint64_t s, const Tick& t) { return s < t.Start; });
    const Tick& tick = after == Timeline.begin() ? *after : *std::prev(after);
    return {tick.State, tick.RowSerial};
}
