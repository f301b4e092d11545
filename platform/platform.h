// The platform layer: the one door between the show and the machine it runs on (a window, the
// audio device, the frame clock, keys), with a live backend and an offline one.
#pragma once

#include <memory>

#include "graphics/display.h"

// What a backend does for the show. The show never sees which backend is installed.
struct PlatformBackend {
    virtual ~PlatformBackend() = default;
    // The display mode changed; the window follows (text mode hides the picture).
    virtual void VideoModeChanged(VideoMode mode) = 0;
    // Ends a frame: shows the current display memory through the DAC, waits for the next
    // display frame, calls CountFrame for each frame that passed, and takes input.
    virtual void EndFrame() = 0;
    // Waits for a number of milliseconds of wall-clock time (console texts only).
    virtual void Delay(int milliseconds) = 0;
};

// Installs the backend that later calls use; nullptr installs the headless default, which only
// counts frames (what unit tests run on).
void InstallPlatform(std::unique_ptr<PlatformBackend> backend);
PlatformBackend& Platform();

inline void PlatformEndFrame() { Platform().EndFrame(); }
inline void PlatformVideoModeChanged(VideoMode mode) { Platform().VideoModeChanged(mode); }
