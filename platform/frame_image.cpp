// Turning a display frame into colour pixels through its DAC.
#include "platform/frame_image.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int TextWidth = 640, TextHeight = 480; // what a text-mode frame is captured as

// Each DAC entry becomes an opaque 0xFFRRGGBB value, with each component cut to 6 bits and widened
// by Expand6 (32 gives 128 | 2 = 130).
std::array<uint32_t, 256> DacColours(const uint8_t* dac) {
    std::array<uint32_t, 256> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* c = dac + 3 * i;
        colours[i] = 0xFF000000u | uint32_t{Expand6(c[0] & 63)} << 16 |
                     uint32_t{Expand6(c[1] & 63)} << 8 | Expand6(c[2] & 63);
    }
    return colours;
}

bool HasPicture(const DisplayFrame& frame) {
    return frame.Width > 0 && frame.Height > 0 && frame.Pixels != nullptr && frame.Dac != nullptr;
}
} // namespace

// The count comes from Width x Height with negative sides taken as 0. If Pixels is smaller than
// that, it is left untouched; without a picture the first count pixels are filled with opaque
// black.
void ConvertFrame(const DisplayFrame& frame, std::span<uint32_t> pixels) {
    const size_t count = static_cast<size_t>(std::max(frame.Width, 0)) * std::max(frame.Height, 0);
    if (pixels.size() < count) return;
    if (!HasPicture(frame)) {
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count), 0xFF000000u);
        return;
    }
    const std::array<uint32_t, 256> colours = DacColours(frame.Dac);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = colours[frame.Pixels[i]];
}

RgbImage CaptureFrame(const DisplayFrame& frame, bool aspect43) {
    // A 4:3 capture, or a frame with no picture, comes out 640 x 480; without a picture it is all
    // black.
    if (aspect43 || !HasPicture(frame)) return ScaleFrame(frame, TextWidth, TextHeight);
    return ScaleFrame(frame, frame.Width, frame.Height);
}

RgbImage ScaleFrame(const DisplayFrame& frame, int outWidth, int outHeight) {
    RgbImage image;
    image.Width = outWidth;
    image.Height = outHeight;
    image.Pixels.assign(static_cast<size_t>(image.Width) * image.Height * 3, 0);
    if (!HasPicture(frame)) return image;
    const int width = frame.Width, height = frame.Height;
    // The whole frame is converted through the DAC once, so each output pixel only has to look up
    // its source pixel.
    std::vector<uint32_t> native(static_cast<size_t>(width) * height);
    ConvertFrame(frame, native);
    uint8_t* out = image.Pixels.data();
    // Each output pixel takes the source pixel under its centre, as a scaler does.
    for (int y = 0; y < image.Height; ++y) {
        // The source row is taken under the centre of the output row, so it stays in range. For
        // example, 200 rows scaled to 480 give y=0 the row 1*200/960 = 0 and y=479 the row
        // 959*200/960 = 199.
        const int sy = (2 * y + 1) * height / (2 * image.Height);
        for (int x = 0; x < image.Width; ++x) {
            const int sx = (2 * x + 1) * width / (2 * image.Width);
            const uint32_t c = native[static_cast<size_t>(sy) * width + sx];
            *out++ = static_cast<uint8_t>(c >> 16);
            *out++ = static_cast<uint8_t>(c >> 8);
            *out++ = static_cast<uint8_t>(c);
        }
    }
    return image;
}
