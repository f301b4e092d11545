// Turning a display frame into colour pixels through its DAC.
#include "platform/shared/frame_image.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int TextWidth = 640, TextHeight = 480; // what a text-mode frame is captured as

// The palette is built once per frame. Entry i is the three 6-bit components at dac + 3 * i,
// masked to 6 bits, widened by Expand6 and packed as opaque 0xFFRRGGBB. For example, (63, 0, 32)
// gives 0xFFFF0082.
std::array<uint32_t, 256> DacColours(const uint8_t* dac) {
    std::array<uint32_t, 256> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* c = dac + 3 * i;
        colours[i] = 0xFF000000u | uint32_t{Expand6(c[0] & 63)} << 16 |
                     uint32_t{Expand6(c[1] & 63)} << 8 | Expand6(c[2] & 63);
    }
    return colours;
}

// Every function below draws a frame that fails this test (zero size, no pixels or no DAC) as
// black.
bool HasPicture(const DisplayFrame& frame) {
    return frame.Width > 0 && frame.Height > 0 && frame.Pixels != nullptr && frame.Dac != nullptr;
}
} // namespace

void ConvertFrame(const DisplayFrame& frame, std::span<uint32_t> pixels) {
    // Negative sizes count as 0, and a destination smaller than the count is left untouched, not
    // even blackened.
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
    // A text-mode frame always captures as black 640 x 480, whatever aspect43 says.
    if (aspect43 || !HasPicture(frame)) return ScaleFrame(frame, TextWidth, TextHeight);
    return ScaleFrame(frame, frame.Width, frame.Height);
}

RgbImage ScaleFrame(const DisplayFrame& frame, int outWidth, int outHeight) {
    RgbImage image;
    image.Width = outWidth;
    image.Height = outHeight;
    image.Pixels.assign(static_cast<size_t>(image.Width) * image.Height * 3, 0);
    ScaleFrameInto(frame, outWidth, outHeight, image.Pixels.data(),
                   static_cast<size_t>(outWidth) * 3);
    return image;
}

void ScaleFrameInto(const DisplayFrame& frame, int outWidth, int outHeight, uint8_t* out,
                    size_t stride) {
    if (outWidth <= 0 || outHeight <= 0) return;
    const size_t rowBytes = static_cast<size_t>(outWidth) * 3;
    if (!HasPicture(frame)) {
        for (int y = 0; y < outHeight; ++y)
            std::fill_n(out + y * stride, rowBytes, uint8_t{0});
        return;
    }
    const int width = frame.Width, height = frame.Height;
    std::array<uint8_t, 256 * 3> colours{};
    for (size_t i = 0; i < 256; ++i) {
        for (size_t k = 0; k < 3; ++k)
            colours[3 * i + k] = Expand6(frame.Dac[3 * i + k] & 63);
    }
    // Each output pixel takes the source pixel under its centre, as a scaler does.
    std::vector<int> columns(static_cast<size_t>(outWidth));
    for (int x = 0; x < outWidth; ++x)
        columns[x] = static_cast<int>((2 * int64_t{x} + 1) * width / (2 * int64_t{outWidth}));
    int previous = -1;
    for (int y = 0; y < outHeight; ++y) {
        uint8_t* row = out + y * stride;
        const int sy = static_cast<int>((2 * int64_t{y} + 1) * height / (2 * int64_t{outHeight}));
        // For 200 rows into 480, rows 2 to 4 all read source row 1 and are copied from the row
        // above. This works because previous starts at -1, so row 0 is never a copy.
        if (sy == previous) {
            // Rows drawn from the same source row are the same.
            std::copy_n(row - stride, rowBytes, row);
            continue;
        }
        previous = sy;
        const uint8_t* source = frame.Pixels + static_cast<size_t>(sy) * width;
        for (int x = 0; x < outWidth; ++x) {
            const uint8_t* c = &colours[3 * size_t{source[columns[x]]}];
            row[3 * x] = c[0];
            row[3 * x + 1] = c[1];
            row[3 * x + 2] = c[2];
        }
    }
}

PixelRect FitFourThree(int width, int height) {
    PixelRect rect{0, 0, width, height};
    // The shapes are compared cross-multiplied. A 1920 x 1080 area is too wide, so it gives 1440
    // wide at X = 240. An 800 x 800 area gives 600 high at Y = 100.
    if (width * 3 > height * 4) {
        rect.Width = height * 4 / 3;
        rect.X = (width - rect.Width) / 2;
    } else {
        rect.Height = width * 3 / 4;
        rect.Y = (height - rect.Height) / 2;
    }
    return rect;
}
