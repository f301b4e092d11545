// water4.pcx: a rippled water surface seen from above, repeating every 128 pixels, as a
// brightness ramp 1..64, with a few holes of colour 0 through which the trails show.
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/texture/shapes.h"

namespace content {
using namespace texture;

PalettedImage DrawWaterTile() {
    constexpr float Tile = 128;
    constexpr float TwoPi = 6.2831853f;
    // Height: interfering wave trains whose wave numbers are whole per tile, plus fine noise.
    const Texture height = Generate(128, 128, [&](float x, float y) {
        const float u = x / Tile * TwoPi, v = y / Tile * TwoPi;
        const float bend = 0.9f * NoiseAt(x, y, {Tile, 2, 3, 0.5f, 41});
        const float waves =
            std::sin(3 * u + 1 * v + bend * 2) + 0.7f * std::sin(-2 * u + 4 * v + bend * 3) +
            0.5f * std::sin(5 * u - 3 * v + 1.3f) + 0.35f * std::sin(u + 7 * v + bend);
        return Grey(0.5f + 0.12f * waves + 0.18f * NoiseAt(x, y, {Tile, 8, 3, 0.5f, 42}));
    });
    const Texture diffuse = Light(height, 40, -0.5f, -0.7f, 0.6f, true);
    const Texture glint = Light(height, 40, -0.2f, -0.3f, 1.0f, true);
    const Texture shade = Repeat(
        Combine(diffuse, glint,
                [](Rgb d, Rgb g) {
                    return Grey(Clamp01(0.1f + 0.72f * d.R * d.R + 0.45f * std::pow(g.R, 24.0f)));
                }),
        320, 200);

    PalettedImage out;
    out.Width = shade.Width;
    out.Height = shade.Height;
    out.Pixels = QuantiseGrey(shade, 1, 64, 0.0f);
    // Three small holes per tile, placed periodically.
    const Vec2 holes[] = {{22, 30}, {90, 70}, {50, 112}};
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            for (const Vec2& hole : holes) {
                const float dx = std::remainder(static_cast<float>(x) + 0.5f - hole.X, Tile);
                const float dy = std::remainder(static_cast<float>(y) + 0.5f - hole.Y, Tile);
                if (dx * dx / 36.0f + dy * dy / 16.0f < 1.0f) out.At(x, y) = 0;
            }
    FillRamp(out.Palette, 1, 64,
             {{{0.0f, Hex(0x021020)},
               {0.45f, Hex(0x0C4A6E)},
               {0.8f, Hex(0x4AB0D0)},
               {1.0f, Hex(0xF0FFFF)}}});
    return out;
}

} // namespace content
