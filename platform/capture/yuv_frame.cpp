// Frames as YUV 4:2:0.
#include "platform/capture/yuv_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {
constexpr uint16_t Black = 256; // the index the black around the picture is drawn with

// Each colour of the DAC (and black, at 256) as Y, and as U and V in 1/256 steps, so that four
// of them make a rounded average.
struct YuvColours {
    std::array<uint8_t, 257> Y{};
    std::array<int32_t, 257> U{}, V{};
};

YuvColours ColoursOf(const uint8_t* dac) {
    YuvColours colours;
    for (size_t i = 0; i < 257; ++i) {
        double r = 0, g = 0, b = 0;
        if (dac != nullptr && i < 256) {
            r = Expand6(dac[3 * i] & 63) / 255.0;
            g = Expand6(dac[3 * i + 1] & 63) / 255.0;
            b = Expand6(dac[3 * i + 2] & 63) / 255.0;
        }
        const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        colours.Y[i] = static_cast<uint8_t>(std::lround(16 + 219 * luma));
        colours.U[i] = static_cast<int32_t>(std::lround((128 + 224 * (b - luma) / 1.8556) * 256));
        colours.V[i] = static_cast<int32_t>(std::lround((128 + 224 * (r - luma) / 1.5748) * 256));
    }
    return colours;
}
} // namespace

void ScaleFrameToYuv420(const DisplayFrame& frame, int width, int height, const PixelRect& picture,
                        std::span<uint8_t> out, std::vector<uint16_t>& scratch) {
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 ||
        out.size() < w * h * 3 / 2)
        return;
    const bool shown = frame.Width > 0 && frame.Height > 0 && frame.Pixels != nullptr &&
                       frame.Dac != nullptr && picture.Width > 0 && picture.Height > 0;
    const YuvColours colours = ColoursOf(shown ? frame.Dac : nullptr);
    const int rows = shown ? frame.Height : 0;

    // Every frame row as a video row of palette indices (black beside the picture), and one
    // row all black (row Rows) for above and below it.
    scratch.assign((static_cast<size_t>(rows) + 1) * w, Black);
    if (shown) {
        std::vector<size_t> columns(static_cast<size_t>(picture.Width));
        for (size_t x = 0; x < columns.size(); ++x)
            columns[x] = (2 * x + 1) * static_cast<size_t>(frame.Width) / (2 * columns.size());
        for (int row = 0; row < rows; ++row) {
            const uint8_t* source = frame.Pixels + static_cast<size_t>(row) * frame.Width;
            uint16_t* line = scratch.data() + static_cast<size_t>(row) * w + picture.X;
            for (size_t x = 0; x < columns.size(); ++x)
                line[x] = source[columns[x]];
        }
    }
    // The frame row under the centre of each video row.
    const auto rowOf = [&](int y) -> const uint16_t* {
        if (!shown || y < picture.Y || y >= picture.Y + picture.Height)
            return scratch.data() + static_cast<size_t>(rows) * w;
        const int64_t row =
            (2 * int64_t{y - picture.Y} + 1) * frame.Height / (2 * int64_t{picture.Height});
        return scratch.data() + static_cast<size_t>(row) * w;
    };

    uint8_t* const yPlane = out.data();
    uint8_t* const uPlane = yPlane + w * h;
    uint8_t* const vPlane = uPlane + w * h / 4;
    const uint16_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        const uint16_t* indices = rowOf(y);
        uint8_t* luma = yPlane + static_cast<size_t>(y) * w;
        if (indices == previous) {
            // Video rows drawn from the same frame row are the same.
            std::memcpy(luma, luma - w, w);
        } else {
            for (size_t x = 0; x < w; ++x)
                luma[x] = colours.Y[indices[x]];
        }
        previous = indices;
        if (y % 2 == 0) continue;
        // Each chroma sample: the average of the 2 x 2 pixels it covers.
        const uint16_t* above = rowOf(y - 1);
        uint8_t* u = uPlane + static_cast<size_t>(y / 2) * (w / 2);
        uint8_t* v = vPlane + static_cast<size_t>(y / 2) * (w / 2);
        for (size_t x = 0; x < w / 2; ++x) {
            const uint16_t a = above[2 * x], b = above[2 * x + 1], c = indices[2 * x],
                           d = indices[2 * x + 1];
            u[x] = static_cast<uint8_t>(
                (colours.U[a] + colours.U[b] + colours.U[c] + colours.U[d] + 512) >> 10);
            v[x] = static_cast<uint8_t>(
                (colours.V[a] + colours.V[b] + colours.V[c] + colours.V[d] + 512) >> 10);
        }
    }
}
