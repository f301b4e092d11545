// The live frame clock: turns the audio being heard (or, without an audio output, the wall
// clock) into display frames at 70 Hz, with pause, and counts the frames a late pass dropped.
// Time comes from a TimeSource, so that a test can drive the clock with a clock of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/time_source.h"

class FrameClock {
  public:
    // A clock that runs by the wall clock from now on, until a source starts.
    explicit FrameClock(TimeSource& time);

    // Starts the clock for a new audio source at Rate Hz: frame 0 begins at sample
    // FrameStartSample(FramesPassed, Rate) (frames that passed before a hand-over). With an audio
    // output (Output) the clock follows what the output takes, one buffer of BufferFrames behind;
    // without one it runs at the wall clock's pace and takes Source's samples as they come due
    // and drops them, so that the music still advances. A pause stays in force across starts.
    // Taken: the samples the source has given already (counted from its start), when more than
    // frame 0's start (it was taken ahead before a seek).
    void Start(AudioSource* source, int rate, uint64_t framesPassed, bool output, int bufferFrames,
               uint64_t taken = 0);
    // Where the source stands now: the frames counted (with those passed before its start) and
    // the samples taken from it.
    AudioPlace Place();
    // Called by the audio output's thread each time it has taken Frames from the source.
    void AudioTaken(size_t frames);
    // The output went away for good: the clock goes on from what was heard last at the wall
    // clock's pace, taking and dropping the source's samples from the first one not yet taken.
    void LoseOutput();
    // True when an output that should be playing has taken nothing for a second (paused
    // outputs take nothing and are not silent).
    bool OutputSilent();

    // The sample being heard now, counted as the source's samples, moved back by the audio
    // delay; it never goes back.
    uint64_t HeardSample();

    // Shows the picture Milliseconds later against the sound (earlier when negative), for an
    // output that is later than it says (a Bluetooth speaker, an HDMI receiver): the whole clock
    // runs that much behind the sound heard, so every frame reads what it would have read and
    // only the moment it is shown moves.
    void SetAudioDelay(int milliseconds) { DelayMilliseconds = milliseconds; }
    int AudioDelay() const { return DelayMilliseconds; }
    // How far the sound heard is behind what the output has taken, as last measured: the
    // output's latency as the clock counts it (0 without an output).
    int64_t LatencyNanoseconds() const { return Latency; }

    // Stops the clock: the wall clock stands still; an output stops taking samples (its owner
    // pauses the device), so the clock stops where the sound stops.
    void Pause();
    void Resume();
    bool Paused() const { return IsPaused; }

    // Waits until the sound heard reaches the next frame's start, calling Idle between looks
    // (events; the pause), then counts every frame that passed and returns how many (at least
    // 1): a pass that overran its frame makes the count jump, and the frames it skipped are
    // dropped.
    uint64_t WaitForNextFrame(const std::function<void()>& idle);

    // Frames dropped since the clock was made: frames that passed while a pass ran late.
    uint64_t DroppedFrames() const { return Dropped; }
    // How long the last pass took, from the end of one frame wait to the start of the next.
    int64_t LastPassNanoseconds() const { return LastPass; }

  private:
    uint64_t FrameStart(uint64_t frame) const;
    uint64_t WallClockSample();
    // The sample the output is playing now, or nothing before it has taken any.
    std::optional<uint64_t> OutputSample();

    TimeSource& Time;
    AudioSource* Source = nullptr;
    int Rate = 44100;
    bool Output = false;
    int BufferFrames = 1024;
    uint64_t Origin = 0;       // the sample frame 0 begins at
    uint64_t FramesBefore = 0; // frames that passed before the source started
    uint64_t Counted = 0;      // frames counted since Start
    uint64_t Dropped = 0;
    uint64_t LastHeard = 0;
    int DelayMilliseconds = 0;
    int64_t Latency = 0;

    // What the output has taken: written by its thread, read here.
    struct Taking {
        uint64_t BeforeLast = 0; // samples taken before its last call
        uint64_t Total = 0;
        int64_t LastAt = 0; // when it last took
        bool Any = false;   // it has taken since Start
    };
    Taking ReadTaking();
    std::mutex TakingLock;
    Taking Taken;
    int64_t QuietSince = 0; // where a silence is measured from

    // The wall clock: heard = WallBase + (Now - WallStart - time paused) x Rate.
    uint64_t WallBase = 0;
    int64_t WallStart = 0;
    int64_t PausedFor = 0;
    int64_t PausedAt = 0;
    uint64_t WallTaken = 0; // source samples taken and dropped at the wall clock's pace

    std::vector<int16_t> Scratch; // the dropped samples
    bool IsPaused = false;
    int64_t PassStarted = 0;
    int64_t LastPass = 0;
};
