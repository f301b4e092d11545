// The frame counter: the clock every scene runs on.
#pragma once

#include <atomic>
#include <cstdint>

// Count of display frames (70 per second). The frame clock adds 1 per displayed frame through
// CountFrame; scene scripts read it and set it to 0 when they want a fresh clock. Atomic, so
// that no reader ever sees one half of one count with the other half of another.
extern std::atomic<uint32_t> FrameCount;

// Called once per display frame by the frame clock: adds 1 to FrameCount (wrapping at 2^32).
void CountFrame();
// The show's 70 Hz tick: from StartFrameCount on, the platform calls CountFrame once per display
// frame that passes, as the retrace interrupt did; StopFrameCount ends that.
void StartFrameCount();
void StopFrameCount();
// True between StartFrameCount and StopFrameCount.
bool FrameCountRunning();
