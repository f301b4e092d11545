// The live backend: an SDL2 window that shows the display memory through the DAC, the default
// audio output fed by the music, and a frame clock that follows the audio being heard. The
// window has keys of its own that never reach the show: F1 the overlay, P or Pause to pause,
// F12 a screenshot, Alt+Enter full screen. At its end it tells how many frames were dropped.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

struct TimeSource;

struct LiveOptions {
    bool Fullscreen = false;
    uint64_t MaxFrames = 0;                    // end the show after this many frames; 0 never
    std::filesystem::path ScreenshotDir = "."; // where F12 writes the frame shown
    TimeSource* Time = nullptr; // the clock frames are timed by (nullptr: the machine's)
};

// Starts SDL's video and audio. Fails (nullptr, with Error set) when no display can be opened.
std::unique_ptr<PlatformBackend> MakeSdlBackend(const LiveOptions& options, std::string& error);

// The names of the machine's audio outputs as SDL finds them (none: an empty list).
std::vector<std::string> AudioOutputNames();
