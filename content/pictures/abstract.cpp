// abst3.pcx: abstract swirls for the environment map of the title objects. Colours 0..64 run from
// dark to light with the hue drifting slowly from deep violet through plum and lavender to
// ice, red and green close to each other, so that the scene's warm and cool tints of them read as
// two metals (gold, steel), and neighbouring indices, which neighbouring faces show, are
// neighbouring shades. Red stays at or below 45 of 63 and green at or below 50: the warm tint
// multiplies them by 90/64 and 80/64, and brighter values would wrap to dark ones.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawAbstract() {
    // Domain warping: noise displaced by noise displaced by noise, then twisted about the centre;
    // the result folds back and forth between dark and light, so the bands of the swirls stay
    // continuous.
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
        const float phase = f * 1.6f + 0.5f * std::sqrt(rx * rx + ry * ry) + 4.0f;
        return Grey(std::abs(2 * (phase - std::floor(phase)) - 1));
    });

    constexpr uint8_t MaxRed = 45 * 4, MaxGreen = 50 * 4;
    const ColourRamp ramp{{{0.00f, Hex(0x0C0818)},
                           {0.18f, Hex(0x2E1C4C)},
                           {0.38f, Hex(0x58407C)},
                           {0.58f, Hex(0x7868A0)},
                           {0.78f, Hex(0x9C98C4)},
                           {1.00f, Hex(0xB4B8F4)}}};
    PalettedImage out = RampPicture(field, 0, 63, 0.0f, ramp);
    FillRamp(out.Palette, 0, 64, ramp);
    for (size_t i = 0; i <= 64; ++i) {
        out.Palette[i].R = std::min(out.Palette[i].R, MaxRed);
        out.Palette[i].G = std::min(out.Palette[i].G, MaxGreen);
    }
    return out;
}

} // namespace content
