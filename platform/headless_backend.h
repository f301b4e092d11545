// The headless backend: no window, no audio device, no output. What runs when no other backend
// is installed (unit tests, tools).
#pragma once

#include <memory>

#include "platform/platform.h"

// Every frame passes at once; the audio of each frame is taken and dropped, so that the music
// advances with the frames.
std::unique_ptr<PlatformBackend> MakeHeadlessBackend();
