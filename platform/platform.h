// The platform layer: the one door between the show and the machine it runs on (a window, the
// audio device, the frame clock, keys), with a live backend and an offline one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display_frame.h"

// Where the audio comes from: fills Frames stereo frames of signed 16-bit samples. Called from
// the audio thread in the live backend, from the frame clock offline.
struct AudioSource {
    virtual ~AudioSource() = default;
    virtual void Mix(int16_t* stereo, size_t frames) = 0;
    // How many times the source has started anew (a module began to play): what an output
    // mixed ahead of the latest start and has not played yet may be dropped, so that the new
    // music is heard from the next sample played rather than after the queue.
    virtual uint32_t Starts() const { return 0; }
};

// An audio output format: sample rate in Hz, 1 or 2 channels, 8 or 16 bits a sample.
struct AudioFormat {
    int Rate = 44100;
    int Channels = 2;
    int Bits = 16;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Display frames a second: the 70 Hz of the 320 x 200 and 640 x 480 modes the show was timed by.
// Every frame takes 1/DisplayRate s of the music.
inline constexpr int DisplayRate = 70;

// The sample of a source at Rate Hz at which display frame Frame begins (frame 0 at sample 0).
inline uint64_t FrameStartSample(uint64_t frame, int rate) {
    return frame * static_cast<uint64_t>(rate) / DisplayRate;
}

// What the show says about itself for a viewer (the window's overlay), handed over once a
// pass: the platform keeps a copy and never reads the show's own state.
struct ShowStatus {
    std::array<char, 24> SceneId{}; // "main.5"; empty between scenes
    std::array<char, 32> SceneTitle{};
    uint32_t FrameCount = 0;
    uint16_t Position = 0; // the music's order position and row, as the show last read them
    uint16_t Row = 0;
    uint16_t ChannelCount = 0;
    std::array<uint8_t, 32> Meters{}; // per channel, 0..64
};

// Where an audio source stands: display frames passed since it started (counting those passed
// before its start) and the samples taken from it, counted from its start at its rate.
struct AudioPlace {
    uint64_t FramesPassed = 0;
    uint64_t SamplesTaken = 0;
};

// Called once per display frame while set, like the old retrace interrupt (CountFrame).
using FrameCallback = void (*)();
// Called with each key event, as a keyboard controller's scan code: make codes 0x01..0x7F,
// release codes with bit 7 set (Esc is 0x01; every other key is given as 0x02).
using KeyCallback = void (*)(uint8_t scanCode);

// What a backend does for the show. The show never sees which backend is installed.
struct PlatformBackend {
    virtual ~PlatformBackend() = default;
    // The display mode changed to Width x Height; the window follows (0 x 0, text mode, hides
    // the picture).
    virtual void DisplayModeChanged(int width, int height) = 0;
    // Ends a frame: presents Frame, waits for the next display frame, calls the frame callback
    // for each frame that passed, and takes input (keys go to the key callback).
    virtual void EndFrame(const DisplayFrame& frame) = 0;
    // Waits for a number of milliseconds of wall-clock time (console texts only).
    virtual void Delay(int milliseconds) = 0;

    // Opens the audio output with the wanted format; returns the format the source must mix
    // at (offline always 44100 Hz stereo 16-bit), or nothing when no output can be opened.
    virtual std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) = 0;
    // Starts taking audio from Source at Rate (nullptr stops). Without an open output the
    // audio is taken at the frame clock's pace and dropped, so the music still advances.
    // FramesPassed counts the display frames that passed since Source started (a hand-over
    // from another backend): the audio goes on from FrameStartSample(FramesPassed, Rate).
    virtual void StartAudio(AudioSource* source, int rate, uint64_t framesPassed = 0) = 0;
    virtual void CloseAudio() = 0;
    // The number of the sample being heard now, counted from StartAudio, at its rate.
    virtual uint64_t HeardSample() = 0;
    // False when the samples taken go nowhere (no device, no file, no video): the source may
    // then make silence, as long as its timing stays exact.
    virtual bool AudioHeard() { return true; }

    // The show has ended as it should (its last part, --until, or --max-frames): outputs are
    // completed (a video is closed and given its name). False, with the reason told on
    // standard error, when that fails. A backend destroyed without it leaves no partial output
    // it can remove.
    virtual bool CompleteOutputs() { return true; }

    // The show has come to the place a seek asked for: from this frame on it is shown. Only a
    // seeking backend does anything here (it hands over to the backend it stands in for).
    virtual void FinishSeek() {}
    // From the next frame on the show runs unseen and exact, as at the start of a seek, until
    // FinishSeek; a window shows Caption meanwhile (the scene sought). False when the backend
    // cannot seek (only a seeking backend can).
    virtual bool BeginSeek(const std::string& caption) {
        (void)caption;
        return false;
    }

    // Stops taking audio from the source and tells where it stands: the display frames that
    // passed since it started (counting those passed before) and the samples taken from it,
    // counted alike; what a seek that begins now goes on from. Nothing when the backend cannot.
    virtual std::optional<AudioPlace> HoldAudio() { return std::nullopt; }
    // As StartAudio, for a source that has given SamplesTaken samples already (counted from
    // its start, at least FrameStartSample(FramesPassed, Rate)): taking goes on from there.
    virtual void ResumeAudio(AudioSource* source, int rate, const AudioPlace& place) {
        StartAudio(source, rate, place.FramesPassed);
    }
    // While a seek runs unseen: where the audio source stands, every frame having taken
    // exactly its own samples. Nothing when no seek runs or no source plays.
    virtual std::optional<AudioPlace> SeekingAudioPlace() { return std::nullopt; }
    // A seek is running, unseen: a window shows Caption over the last picture and keeps
    // answering (keys, closing). Called a few times a second while the seek lasts.
    virtual void ShowSeeking(const std::string& caption) { (void)caption; }
    // The show is inside a long step between two frames (a data file read and decoded, a
    // module handed to the player): a backend whose host must not wait long (a browser's page)
    // may give it a turn here when it has waited a while. What the show computes never changes.
    virtual void GiveTurn() {}
};

// The callback the frame clock calls once per display frame (nullptr for none).
void SetFrameCallback(FrameCallback callback);
// Calls the frame callback, if any: what a backend does once per passing display frame.
void RunFrameCallback();
// The callback key events go to (nullptr: keys are dropped).
void SetKeyCallback(KeyCallback callback);
// Hands one key event to the key callback, if any: what a backend does with each key.
void DeliverKey(uint8_t scanCode);

// The viewer's chapter keys, which belong to the window: to the next scene, back to the start of
// this scene (or of the one before, early in this one), and to the start of the show.
enum class ChapterKey : uint8_t { Next, Back, First };
// The keys seen since the last frame ended, in the order pressed, handled together.
using ChapterCallback = void (*)(std::span<const ChapterKey> keys);
// The callback chapter keys go to (nullptr: they are dropped).
void SetChapterCallback(ChapterCallback callback);
// A backend saw a chapter key: it reaches the callback once the frame has ended (from
// EndDisplayFrame, with every other key seen by then), never from inside a backend.
void RequestChapter(ChapterKey key);

// Marks a point inside a long step of the show's set-up where the host may have a turn
// (PlatformBackend::GiveTurn): the show's state is whole there and nothing it computes depends
// on the turn.
void GiveTurn();

// Hands the platform the show's status (copied); what the overlay shows.
void PublishShowStatus(const ShowStatus& status);
// The status last handed over.
ShowStatus LatestShowStatus();

// Thrown by a backend when the show must end now: the window was closed, Ctrl+C was pressed,
// or the frame limit was reached. The program entry releases everything and exits with Code.
struct ShowInterrupted {
    int ExitCode = 0;
};

// Keys pressed by a script rather than a hand: Esc at each of these show frames (in any order),
// pressed while that frame is shown, so that it arrives as the frame ends, as a key pressed in
// the window would. Offline runs stay repeatable with them.
void ScriptEscKeys(std::vector<uint64_t> frames);
// Ends display frame Frame on the installed backend, then delivers the scripted keys due and
// the chapter keys the frame saw.
void EndDisplayFrame(const DisplayFrame& frame);

// Makes SIGINT, SIGTERM and SIGHUP end the show at the next frame (exit code 130, 143, 129).
void CatchInterruptSignals();
// Throws ShowInterrupted when a signal asked the show to end.
void CheckInterruptSignals();

// Installs the backend that later calls use; nullptr installs the headless default, which only
// counts frames (what unit tests run on).
void InstallPlatform(std::unique_ptr<PlatformBackend> backend);
PlatformBackend& Platform();
