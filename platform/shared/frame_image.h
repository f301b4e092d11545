// Turning a display frame into colour pixels through its DAC: done once per presented frame.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"
#include "platform/shared/rgb_image.h"

// Writes Frame through its DAC as 0xAARRGGBB pixels, Width x Height, into Pixels. A frame
// without a picture (text mode) gives black.
void ConvertFrame(const DisplayFrame& frame, std::span<uint32_t> pixels);

// Frame as an RGB picture: native size, or 640 x 480 with the 4:3 shape a VGA monitor gave
// both modes (each 320 x 200 pixel 2 wide and 2.4 tall, nearest neighbour). Text mode gives a
// black 640 x 480 picture.
RgbImage CaptureFrame(const DisplayFrame& frame, bool aspect43);
// Frame scaled to Width x Height, each pixel taking the frame pixel under its centre (what the
// window shows when it is Width x Height).
RgbImage ScaleFrame(const DisplayFrame& frame, int width, int height);
// The same into RGB pixels at Out, rows Stride bytes apart (a part of a larger picture).
void ScaleFrameInto(const DisplayFrame& frame, int width, int height, uint8_t* out, size_t stride);

// A rectangle of pixels.
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};
// The largest 4:3 rectangle centred in Width x Height: where the picture goes, since both
// modes filled a 4:3 monitor.
PixelRect FitFourThree(int width, int height);

// One 6-bit DAC component as an 8-bit intensity (0 -> 0, 63 -> 255).
inline uint8_t Expand6(uint8_t component) {
    return static_cast<uint8_t>((component << 2) | (component >> 4));
}
