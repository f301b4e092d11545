// The live frame clock.
#include "platform/sdl/frame_clock.h"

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
                       int bufferFrames) {
    Source = source;
    Rate = rate > 0 ? rate : 44100;
    Output = output;
    BufferFrames = bufferFrames;
    Origin = FrameStartSample(framesPassed, Rate);
    Counted = 0;
    LastHeard = Origin;
    {
        std::lock_guard guard(TakingLock);
        Taken = Taking{Origin, Origin, 0, false};
    }
    const int64_t now = Time.Now();
    QuietSince = now;
    WallBase = Origin;
    WallStart = now;
    PausedFor = 0;
    PausedAt = now;
    WallTaken = Origin;
    PassStarted = now;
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
    const uint64_t heard = HeardSample();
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
    if (!Output || Source == nullptr) return WallClockSample();
    // The output takes a buffer while the one before it still plays: what is heard now is a
    // buffer behind what its last call began with, plus the time since that call, and never
    // past the start of what it took last (a late output holds the clock).
    const Taking taken = ReadTaking();
    if (!taken.Any) return LastHeard;
    const double since = static_cast<double>(Time.Now() - taken.LastAt) / Second;
    double heard = static_cast<double>(taken.BeforeLast) - BufferFrames + since * Rate;
    heard = std::min(heard, static_cast<double>(taken.BeforeLast));
    const uint64_t value = heard > 0 ? static_cast<uint64_t>(heard) : 0;
    LastHeard = std::max(LastHeard, value);
    return LastHeard;
}

uint64_t FrameClock::WallClockSample() {
    const int64_t now = IsPaused ? PausedAt : Time.Now();
    const int64_t running = std::max<int64_t>(now - WallStart - PausedFor, 0);
    const uint64_t heard =
        WallBase + static_cast<uint64_t>(static_cast<double>(running) / Second * Rate);
    if (Source != nullptr && heard > WallTaken) {
        // Without an output the music is taken at the clock's pace and dropped.
        const auto due = static_cast<size_t>(heard - WallTaken);
        Scratch.resize(2 * due);
        Source->Mix(Scratch.data(), due);
        WallTaken = heard;
    }
    LastHeard = std::max(LastHeard, heard);
    return LastHeard;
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
