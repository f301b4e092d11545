// What the display shows: the video mode and the display memory of the 640 x 480 screen.
#pragma once

#include <array>
#include <cstdint>

enum class VideoMode : uint8_t {
    Text,        // the 80 x 25 console: nothing is drawn
    Vga320x200,  // the Screen Surface through the DAC
    Vesa640x480, // VesaMemory through the DAC
};

inline constexpr int VesaWidth = 640;
inline constexpr int VesaHeight = 480;
inline constexpr uint32_t VesaBytes = VesaWidth * VesaHeight;

extern VideoMode CurrentVideoMode;
// The 640 x 480 screen's display memory, pixel (x, y) at y * 640 + x.
extern std::array<uint8_t, VesaBytes> VesaMemory;

// Sets a video mode as the BIOS did: the new mode's display memory is cleared; the 320 x 200
// mode also loads the default palette. The platform is told so that the window follows.
void SetVideoMode(VideoMode mode);
