// The frames of the lossy videos: YUV 4:2:0 with the BT.709 matrix in the limited range, the
// form their codecs take. Made straight from the palette indices (each colour converted once a
// frame), so that ffmpeg has no conversion of its own to do.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "platform/shared/frame_image.h"

// Writes Frame, scaled with sharp pixels (each pixel the frame pixel under its centre, as
// ScaleFrameInto) into Picture of a Width x Height video frame, black around it, into Out as
// ffmpeg's yuv420p lays it out: the Y plane, then U and V at half the size each way. Width and
// Height are even; Out holds Width x Height x 3 / 2 bytes. Scratch is working memory kept
// between frames.
void ScaleFrameToYuv420(const DisplayFrame& frame, int width, int height, const PixelRect& picture,
                        std::span<uint8_t> out, std::vector<uint16_t>& scratch);
