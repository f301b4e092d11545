// Seeking: the show runs headless, exactly as it would be shown, until the place asked for,
// then the real backend takes over with everything intact.
#pragma once

#include <memory>

#include "platform/platform.h"

// Wraps Real: until FinishSeek, frames are not shown, every frame passes at once, the audio is
// mixed 1/70 s a frame (FramePacedAudio) and dropped and the frame callback is called, as the real
// backend would pace it; the audio output is opened on Real (so its choices stand) but not started.
// From FinishSeek on every call goes to Real, the audio going on from the frames that passed.
// With Seeking false it starts by showing everything, until BeginSeek. With ShowFrom above 0
// the first seek goes on, FinishSeek or not, until show frame ShowFrom is the next one.
std::unique_ptr<PlatformBackend> MakeSeekingBackend(std::unique_ptr<PlatformBackend> real,
                                                    bool seeking = true, uint64_t showFrom = 0);

// Hands the installed backend over to its real one if it is seeking; nothing otherwise.
void FinishSeek();
