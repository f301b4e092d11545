// Turning the display memory into colour pixels through the DAC: done once per presented frame.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/png_file.h"

// Native size of the current mode: 320 x 200, 640 x 480, or 640 x 480 for text mode.
int DisplayWidth();
int DisplayHeight();

// Writes the current display (Screen or the 640 x 480 memory) through the DAC as 0xAARRGGBB
// pixels, DisplayWidth() x DisplayHeight(), into Pixels. Text mode gives black.
void ConvertDisplay(std::span<uint32_t> pixels);

// The current display as an RGB picture: native size, or 640 x 480 with the 4:3 shape a VGA
// monitor gave both modes (each 320 x 200 pixel 2 wide and 2.4 tall, nearest neighbour).
RgbImage CaptureDisplay(bool aspect43);
// The current display scaled to Width x Height, each pixel taking the display pixel under its
// centre (what the window shows when it is Width x Height).
RgbImage ScaleDisplay(int width, int height);

// One 6-bit DAC component as an 8-bit intensity (0 -> 0, 63 -> 255).
inline uint8_t Expand6(uint8_t component) {
    return static_cast<uint8_t>((component << 2) | (component >> 4));
}
