// The platform layer: the one door between the show and the machine it runs on (a window, the
// audio device, the frame clock, keys), with a live backend and an offline one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/display.h"

// Where the audio comes from: fills Frames stereo frames of signed 16-bit samples. Called from
// the audio thread in the live backend, from the frame clock offline.
struct AudioSource {
    virtual ~AudioSource() = default;
    virtual void Mix(int16_t* stereo, size_t frames) = 0;
};

// An audio output format: sample rate in Hz, 1 or 2 channels, 8 or 16 bits a sample.
struct AudioFormat {
    int Rate = 44100;
    int Channels = 2;
    int Bits = 16;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Called once per display frame while set, like the old retrace interrupt (CountFrame).
using FrameCallback = void (*)();

// What a backend does for the show. The show never sees which backend is installed.
struct PlatformBackend {
    virtual ~PlatformBackend() = default;
    // The display mode changed; the window follows (text mode hides the picture).
    virtual void VideoModeChanged(VideoMode mode) = 0;
    // Shows the current display memory through the DAC.
    virtual void Present() = 0;
    // Ends a frame: presents it, waits for the next display frame, calls the frame callback
    // for each frame that passed, and takes input.
    virtual void EndFrame() = 0;
    // Waits for a number of milliseconds of wall-clock time (console texts only).
    virtual void Delay(int milliseconds) = 0;

    // Opens the audio output with the wanted format; returns the format the source must mix
    // at (offline always 44100 Hz stereo 16-bit), or nothing when no output can be opened.
    virtual std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) = 0;
    // Starts taking audio from Source at Rate (nullptr stops). Without an open output the
    // audio is taken at the frame clock's pace and dropped, so the music still advances.
    virtual void StartAudio(AudioSource* source, int rate) = 0;
    virtual void CloseAudio() = 0;
    // The number of the sample being heard now, counted from StartAudio, at its rate.
    virtual uint64_t HeardSample() = 0;
};

// The callback the frame clock calls once per display frame (nullptr for none).
void SetFrameCallback(FrameCallback callback);
// Calls the frame callback, if any: what a backend does once per passing display frame.
void RunFrameCallback();

// Thrown by a backend when the show must end now: the window was closed, Ctrl+C was pressed,
// or the frame limit was reached. The program entry releases everything and exits with Code.
struct ShowInterrupted {
    int ExitCode = 0;
};

// Makes SIGINT and SIGTERM end the show at the next frame (exit code 130 and 143).
void CatchInterruptSignals();
// Throws ShowInterrupted when a signal asked the show to end.
void CheckInterruptSignals();

// Installs the backend that later calls use; nullptr installs the headless default, which only
// counts frames (what unit tests run on).
void InstallPlatform(std::unique_ptr<PlatformBackend> backend);
PlatformBackend& Platform();

inline void PlatformEndFrame() {
    Platform().EndFrame();
}
inline void PlatformVideoModeChanged(VideoMode mode) {
    Platform().VideoModeChanged(mode);
}
