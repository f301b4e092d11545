// Turning the display memory into colour pixels through the DAC.
#include "platform/frame_image.h"

#include <array>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"

namespace {
const uint8_t* DisplayBytes() {
    switch (CurrentVideoMode) {
    case VideoMode::Vga320x200:
        return Screen.Bytes;
    case VideoMode::Vesa640x480:
        return VesaMemory.data();
    case VideoMode::Text:
        break;
    }
    return nullptr;
}

std::array<uint32_t, 256> DacColours() {
    std::array<uint32_t, 256> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb6 c = Dac[i];
        colours[i] =
            0xFF000000u | uint32_t{Expand6(c.R)} << 16 | uint32_t{Expand6(c.G)} << 8 | Expand6(c.B);
    }
    return colours;
}
} // namespace

int DisplayWidth() {
    return CurrentVideoMode == VideoMode::Vga320x200 ? ScreenWidth : VesaWidth;
}
int DisplayHeight() {
    return CurrentVideoMode == VideoMode::Vga320x200 ? ScreenHeight : VesaHeight;
}

void ConvertDisplay(std::span<uint32_t> pixels) {
    const size_t count = static_cast<size_t>(DisplayWidth()) * DisplayHeight();
    if (pixels.size() < count) return;
    const uint8_t* bytes = DisplayBytes();
    if (bytes == nullptr) {
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count), 0xFF000000u);
        return;
    }
    const std::array<uint32_t, 256> colours = DacColours();
    for (size_t i = 0; i < count; ++i)
        pixels[i] = colours[bytes[i]];
}

RgbImage CaptureDisplay(bool aspect43) {
    return aspect43 ? ScaleDisplay(VesaWidth, VesaHeight)
                    : ScaleDisplay(DisplayWidth(), DisplayHeight());
}

RgbImage ScaleDisplay(int outWidth, int outHeight) {
    const int width = DisplayWidth(), height = DisplayHeight();
    std::vector<uint32_t> native(static_cast<size_t>(width) * height);
    ConvertDisplay(native);
    RgbImage image;
    image.Width = outWidth;
    image.Height = outHeight;
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    uint8_t* out = image.Pixels.data();
    // Each output pixel takes the source pixel under its centre, as a scaler does.
    for (int y = 0; y < image.Height; ++y) {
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
