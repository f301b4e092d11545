// abst3.pcx: abstract, colourful swirls for the environment map of the title objects. Colours
// 0..63 follow one smooth cyclic ramp whose red stays at or below 45 of 63 (the scene tints it
// by up to 90/64 and brighter reds would wrap).
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawAbstract() {
    // Domain warping: noise displaced by noise displaced by noise, then twisted about the centre.
    const Texture field = Generate(320, 200, [](float x, float y) {
        const float cx = x - 160, cy = y - 100;
        const float r = std::sqrt(cx * cx + cy * cy);
        const float twist = 2.2f * std::exp(-r / 70.0f);
        const float px = 160 + cx * std::cos(twist) - cy * std::sin(twist);
        const float py = 100 + cx * std::sin(twist) + cy * std::cos(twist);
        const NoiseParams base{320, 3, 4, 0.5f, 61};
        const float qx = NoiseAt(px, py, base),
                    qy = NoiseAt(px + 91, py + 37, {320, 3, 4, 0.5f, 62});
        const float rx = NoiseAt(px + 80 * qx, py + 80 * qy, {320, 3, 4, 0.5f, 63});
        const float ry = NoiseAt(px + 80 * qx + 17, py + 80 * qy + 53, {320, 3, 4, 0.5f, 64});
        const float f = NoiseAt(px + 90 * rx, py + 90 * ry, {320, 4, 5, 0.5f, 65});
        return Grey(std::fmod(f * 1.6f + 0.5f * std::sqrt(rx * rx + ry * ry) + 4.0f, 1.0f));
    });

    // A cyclic ramp (its ends meet) through deep blue, teal, gold, violet and orchid.
    constexpr float MaxRed = 45.0f * 4 / 255.0f;
    const ColourRamp ramp{{{0.00f, Hex(0x101848)},
                           {0.16f, Hex(0x1A6AA0)},
                           {0.30f, Hex(0x38C8C0)},
                           {0.42f, Hex(0xB49838)},
                           {0.52f, Hex(0x3A5A48)},
                           {0.64f, Hex(0x182050)},
                           {0.76f, Hex(0x7040C0)},
                           {0.88f, Hex(0xB050E0)},
                           {1.00f, Hex(0x101848)}}};
    PalettedImage out = RampPicture(field, 0, 63, 0.0f, ramp);
    for (int i = 0; i <= 64; ++i)
        out.Palette[static_cast<size_t>(i)].R = std::min<uint8_t>(
            out.Palette[static_cast<size_t>(i)].R, static_cast<uint8_t>(MaxRed * 255));
    return out;
}

} // namespace content
