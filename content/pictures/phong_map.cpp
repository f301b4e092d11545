// phong161.pcx: the lighting map of the textured mask. Picture colour p selects brightness block
// p - 3 (block i shows the texture at brightness i x i / 64), so the map is a Phong highlight
// over the disc of normals: brightest in the centre of page (160, 100), block 0..2 at the rim.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawPhongMap() {
    constexpr float Rim = 58;
    const Texture brightness = Generate(320, 200, [&](float x, float y) {
        const float dx = (x - 160.5f) / Rim, dy = (y - 100.5f) / Rim;
        const float r2 = dx * dx + dy * dy;
        if (r2 >= 1) return Grey(0);
        // Normal of the unit hemisphere; light and viewer straight ahead, so N.L = N.H = nz.
        const float nz = std::sqrt(1 - r2);
        const float light = 0.06f + 0.95f * nz + 0.9f * std::pow(nz, 30.0f);
        // Block i gives brightness i * i / 64: the block for this light is sqrt(64 * light).
        return Grey(std::sqrt(64 * light) / 11);
    });

    PalettedImage page;
    page.Width = 320;
    page.Height = 200;
    page.Pixels = QuantiseGrey(brightness, 3, 14, 0.0f);
    FillRamp(page.Palette, 3, 14,
             {{{0.0f, Hex(0x000000)}, {0.7f, Hex(0xA0A0A0)}, {1.0f, Hex(0xFFFFFF)}}});
    return PlaceForLoader(page);
}

} // namespace content
