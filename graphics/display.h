// What the display shows: the video mode and the display memory of the 640 x 480 screen.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"
#include "platform/display_frame.h"

inline constexpr int VesaWidth = 640;
inline constexpr int VesaHeight = 480;
inline constexpr uint32_t VesaBytes = VesaWidth * VesaHeight;

inline VideoMode& CurrentVideoMode = Graphics.Mode;
// The 640 x 480 screen's display memory, pixel (x, y) at y * 640 + x.
extern std::array<uint8_t, VesaBytes> VesaMemory;

// Display frames shown since the program started (see GraphicsState).
inline uint64_t& FramesShown = Graphics.FramesShown;

// Ends the display frame: what is in the current mode's memory and the DAC goes to the display
// as frame FramesShown, and the call returns at the start of the next display frame (70 per
// second), with FrameCount advanced. Every frame of the show ends here: at the end of a scene's
// pass, in a wait on FrameCount, and where a step of the show itself waits for the retrace (a
// scroll timed by the display, the palette loaded at the retrace).
void WaitRetrace();

// Sets a video mode as the BIOS did: the new mode's display memory is cleared; the 320 x 200
// mode also loads the default palette. The platform is told so that the window follows.
void SetVideoMode(VideoMode mode);
// Tells the platform the mode in use again, its memory kept (after the graphics were put back).
void TellDisplayMode();
// The display as the platform shows it: the current mode's memory through the DAC, numbered
// FramesShown.
DisplayFrame CurrentDisplayFrame();
