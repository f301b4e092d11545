// An 8-bit RGB picture: what a frame becomes for a screenshot, a frame file or a video.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture of Width x Height pixels, three bytes (red, green, blue) a pixel, rows top down;
// with Alpha, four (red, green, blue, opacity).
struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    bool Alpha = false;

    size_t BytesPerPixel() const { return Alpha ? 4 : 3; }
};
