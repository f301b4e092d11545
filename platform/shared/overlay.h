// The viewer's overlay: a small panel the window draws over the picture (F1) telling where the
// show is (scene, music position and row, FrameCount, the show frame and time), how it keeps
// time (the last pass's time, frames dropped) and a meter per music channel. It is drawn on its
// own canvas, never into the show's Screen or DAC.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/shared/tiny_font.h"

struct OverlayInfo {
    ShowStatus Status;
    uint64_t ShowFrame = 0;      // the frame shown: frames shown before it
    double PassMilliseconds = 0; // how long the last pass took
    uint64_t DroppedFrames = 0;
    bool Paused = false;
    int AudioDelay = 0;             // milliseconds the picture follows the sound by
    double LatencyMilliseconds = 0; // the output's latency as the frame clock measures it
};

// "AUDIO DELAY +30 MS": what the window shows when the delay changes.
std::string AudioDelayText(int milliseconds);

// Draws the panel for Info into Canvas (made to the panel's size), on a half-clear background.
void DrawOverlay(const OverlayInfo& info, Canvas& canvas);
// Draws a small tag with Text alone (what shows while paused with the overlay off).
void DrawTag(const char* text, Canvas& canvas);

class FrameClock;
// What a live window draws over show frame ShowFrame into Canvas: the panel when the overlay is
// On (the show's status and how Clock keeps time), the pause tag while Clock is paused, the
// audio delay's tag just after it changed (DelayTag), or nothing (false).
bool DrawWindowOverlay(bool on, uint64_t showFrame, const FrameClock& clock, bool delayTag,
                       Canvas& canvas);
