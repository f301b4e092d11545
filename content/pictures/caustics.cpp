// water5.pcx: bright caustic lines of light on the bottom of shallow water, repeating every 128
// pixels in both directions, as a brightness ramp 0..127.
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawCaustics() {
    constexpr float Tile = 128;
    // The caustic network: the edges between periodic cells, bent by slow noise, two layers.
    const Texture light =
        Repeat(Generate(128, 128,
                        [&](float x, float y) {
                            const float bendX = 14 * NoiseAt(x, y, {Tile, 3, 3, 0.5f, 51});
                            const float bendY = 14 * NoiseAt(x, y, {Tile, 3, 3, 0.5f, 52});
                            const CellDistances big = CellsAt(x + bendX, y + bendY, Tile, 5, 53);
                            const CellDistances fine =
                                CellsAt(x - bendY * 0.7f, y + bendX * 0.7f, Tile, 8, 54);
                            const float lines = std::exp(-(big.F2 - big.F1) * 7.0f);
                            const float glints = std::exp(-(fine.F2 - fine.F1) * 9.0f);
                            const float depth = 0.5f + 0.5f * NoiseAt(x, y, {Tile, 1, 2, 0.5f, 55});
                            const float v = 0.14f + 0.10f * depth + 0.62f * std::pow(lines, 1.4f) +
                                            0.22f * glints * lines + 0.12f * glints;
                            return Grey(Clamp01(v));
                        }),
               320, 200);

    PalettedImage out = RampPicture(light, 0, 127, 0.0f,
                                    {{{0.0f, Hex(0x020818)},
                                      {0.35f, Hex(0x0E3A66)},
                                      {0.7f, Hex(0x3AA0C8)},
                                      {1.0f, Hex(0xE8FFFF)}}});
    return out;
}

} // namespace content
