// water4.pcx: a rippled water surface seen from above, repeating every 128 pixels, as a
// brightness ramp 1..64: long swells and the rings of raindrops, with a few holes of colour 0
// through which the trails show.
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/texture/shapes.h"

namespace content {
using namespace texture;

PalettedImage DrawWaterTile() {
    constexpr float Tile = 128;
    constexpr float TwoPi = 6.2831853f;
    // Height: long swells whose wave numbers are whole per tile, bent by slow noise, and the
    // rings of three raindrops (their distances taken around the tile, so they wrap too).
    const Vec2 drops[] = {{34, 44}, {98, 96}, {86, 20}};
    const Texture height = Generate(128, 128, [&](float x, float y) {
        const float u = x / Tile * TwoPi, v = y / Tile * TwoPi;
        const float bend = 1.2f * NoiseAt(x, y, {Tile, 2, 3, 0.5f, 41});
        float h = 0.22f * std::sin(2 * u + v + bend) + 0.16f * std::sin(-u + 3 * v + bend) +
                  0.1f * std::sin(4 * u - 2 * v + 0.7f * bend);
        for (const Vec2& drop : drops) {
            const float dx = std::remainder(x - drop.X, Tile),
                        dy = std::remainder(y - drop.Y, Tile);
            const float r = std::sqrt(dx * dx + dy * dy);
            h += 0.35f * std::sin(r * 0.55f) * std::exp(-r / 16.0f) * Smoothstep(0, 4, r);
        }
        return Grey(0.5f + 0.5f * h + 0.04f * NoiseAt(x, y, {Tile, 8, 2, 0.5f, 42}));
    });
    const Texture diffuse = Light(height, 14, -0.45f, -0.8f, 0.55f, true);
    const Texture glint = Light(height, 14, -0.25f, -0.45f, 1.0f, true);
    const Texture shade =
        Repeat(Combine(diffuse, glint,
                       [](Rgb d, Rgb g) {
                           return Grey(Clamp01(0.08f + 0.85f * std::pow(d.R, 1.5f) +
                                               0.5f * std::pow(g.R, 40.0f)));
                       }),
               320, 200);

    PalettedImage out = RampPicture(shade, 1, 64, 0.0f,
                                    {{{0.0f, Hex(0x021020)},
                                      {0.45f, Hex(0x0C4A6E)},
                                      {0.8f, Hex(0x4AB0D0)},
                                      {1.0f, Hex(0xF0FFFF)}}});
    // Three small holes per tile, placed periodically.
    const Vec2 holes[] = {{70, 64}, {16, 104}, {116, 50}};
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            for (const Vec2& hole : holes) {
                const float dx = std::remainder(static_cast<float>(x) + 0.5f - hole.X, Tile);
                const float dy = std::remainder(static_cast<float>(y) + 0.5f - hole.Y, Tile);
                if (dx * dx / 36.0f + dy * dy / 16.0f < 1.0f) out.At(x, y) = 0;
            }
    return out;
}

} // namespace content
