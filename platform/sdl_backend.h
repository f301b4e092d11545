// The live backend: an SDL2 window that shows the display memory through the DAC, the default
// audio output fed by the music, and a frame clock that follows the audio being heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

struct LiveOptions {
    bool Fullscreen = false;
    uint64_t MaxFrames = 0; // end the show after this many frames; 0 never
};

// Starts SDL's video and audio. Fails (nullptr, with Error set) when no display can be opened.
std::unique_ptr<PlatformBackend> MakeSdlBackend(const LiveOptions& options, std::string& error);

// The names of the machine's audio outputs as SDL finds them (none: an empty list).
std::vector<std::string> AudioOutputNames();
