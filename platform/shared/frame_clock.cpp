// The live frame clock.
#include "platform/shared/frame_clock.h"

#include <algorithm>

namespace {
constexpr int64_t Second = 1'000'000'000;
// How long the wait sleeps between looks at the clock (a frame is 14.3 ms).
constexpr int64_t LookEvery = 500'000;
// An output that has taken samples and then takes nothing this long is gone (a sound server
// that restarted without a word).
constexpr int64_t SilentOutput = Second;
} // namespace

FrameClock::FrameClock(TimeSource& time) : Time(time) {
    Start(nullptr, 44100, 0, false, 1024);
}

void FrameClock::Start(AudioSource* source, int rate, uint64_t framesPassed, bool output,
                       int bufferFrames, uint64_t taken) {
    Source = source;
    Rate = rate > 0 ? rate : 44100;
    Output = output;
    BufferFrames = bufferFrames;
    Origin = FrameStartSample(framesPassed, Rate);
    FramesBefore = framesPassed;
    Counted = 0;
    LastHeard = Origin;
    const uint64_t first = std::max(Origin, taken); // the next sample the source gives
    {
        std::lock_guard guard(TakingLock);
        Taken = Taking{first, first, 0, false};
    }
    const int64_t now = Time.Now();
    QuietSince = now;
    WallBase = Origin;
    WallStart = now;
    PausedFor = 0;
    PausedAt = now;
    WallTaken = first;
    PassStarted = now;
}

AudioPlace FrameClock::Place() {
    return {FramesBefore + Counted, Output ? ReadTaking().Total : WallTaken};
}

void FrameClock::AudioTaken(size_t frames) {
    const int64_t now = Time.Now();
    std::lock_guard guard(TakingLock);
    Taken.BeforeLast = Taken.Total;
    Taken.Total += frames;
    Taken.LastAt = now;
    Taken.Any = true;
}

FrameClock::Taking FrameClock::ReadTaking() {
    std::lock_guard guard(TakingLock);
    return Taken;
}

void FrameClock::LoseOutput() {
    if (!Output) return;
    // The wall clock goes on from the sound last played (the delay applies on top of it).
    const uint64_t heard = OutputSample().value_or(Origin);
    Output = false;
    WallBase = heard;
    WallStart = Time.Now();
    PausedFor = 0;
    PausedAt = WallStart;
    WallTaken = ReadTaking().Total;
}

bool FrameClock::OutputSilent() {
    if (!Output || Source == nullptr || IsPaused) return false;
    const Taking taken = ReadTaking();
    const int64_t from = taken.Any ? std::max(taken.LastAt, QuietSince) : QuietSince;
    return Time.Now() - from > SilentOutput;
}

uint64_t FrameClock::HeardSample() {
    uint64_t heard = LastHeard;
    if (!Output || Source == nullptr) {
        heard = WallClockSample();
        Latency = 0;
    } else if (const std::optional<uint64_t> playing = OutputSample()) {
        heard = *playing;
    }
    // The delay holds the clock back (or moves it on) against the sound; what a frame reads
    // goes with its moment, so the frames stay those of an undelayed run.
    const int64_t delay = static_cast<int64_t>(DelayMilliseconds) * Rate / 1000;
    const int64_t shifted = static_cast<int64_t>(heard) - delay;
    LastHeard = std::max(LastHeard, static_cast<uint64_t>(std::max<int64_t>(shifted, 0)));
    return LastHeard;
}

std::optional<uint64_t> FrameClock::OutputSample() {
    // The output takes a buffer while the one before it still plays: what is heard now is a
    // buffer behind what its last call began with, plus the time since that call, and never
    // past the start of what it took last (a late output holds the clock).
    const Taking taken = ReadTaking();
    if (!taken.Any) return std::nullopt;
    const double since = static_cast<double>(Time.Now() - taken.LastAt) / Second;
    double heard = static_cast<double>(taken.BeforeLast) - BufferFrames + since * Rate;
    heard = std::min(heard, static_cast<double>(taken.BeforeLast));
    const uint64_t value = heard > 0 ? static_cast<uint64_t>(heard) : 0;
    Latency = static_cast<int64_t>(static_cast<double>(taken.Total - value) / Rate * Second);
    return value;
}

uint64_t FrameClock::WallClockSample() {
    const int64_t now = IsPaused ? PausedAt : Time.Now();
    const int64_t running = std::max<int64_t>(now - WallStart - PausedFor, 0);
    // In whole numbers, so that the same time since the start always gives the same sample.
    const uint64_t heard = WallBase + static_cast<uint64_t>(running) * static_cast<uint64_t>(Rate) /
                                          static_cast<uint64_t>(Second);
    if (Source != nullptr && heard > WallTaken) {
        // Without an output the music is taken at the clock's pace and dropped.
        const auto due = static_cast<size_t>(heard - WallTaken);
        Scratch.resize(2 * due);
        Source->Mix(Scratch.data(), due);
        WallTaken = heard;
    }
    return heard;
}

void FrameClock::Pause() {
    if (IsPaused) return;
    IsPaused = true;
    PausedAt = Time.Now();
}

void FrameClock::Resume() {
    if (!IsPaused) return;
    const int64_t now = Time.Now();
    PausedFor += now - PausedAt;
    // An output takes nothing while paused; its silence is measured from here.
    QuietSince = now;
    IsPaused = false;
}

uint64_t FrameClock::FrameStart(uint64_t frame) const {
    return Origin + FrameStartSample(frame, Rate);
}

uint64_t FrameClock::WaitForNextFrame(const std::function<void()>& idle) {
    LastPass = Time.Now() - PassStarted;
    // Frames are counted only once the sound has reached them: the picture never runs ahead
    // of the music, whether the output is late, paused or the window hidden.
    while (true) {
        idle();
        if (HeardSample() >= FrameStart(Counted + 1)) break;
        Time.Sleep(LookEvery);
    }
    const uint64_t heard = HeardSample();
    uint64_t passed = 0;
    while (passed == 0 || FrameStart(Counted + 1) <= heard) {
        ++Counted;
        ++passed;
    }
    Dropped += passed - 1;
    PassStarted = Time.Now();
    return passed;
}
