// stone2.pcx: a rough, cracked stone surface lit from the upper left; colours 0..15 run from
// dark to light, so the index order follows brightness.
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawStone() {
    // Height: rounded stone cells separated by cracks, roughened by fractal noise.
    const Texture height = Generate(320, 200, [](float x, float y) {
        const CellDistances cells = CellsAt(x, y, 320, 9, 31);
        const float crack = Smoothstep(0.0f, 0.18f, cells.F2 - cells.F1);
        const float dome = 1.0f - 0.35f * cells.F1;
        const float rough = NoiseAt(x, y, {320, 10, 5, 0.55f, 32});
        return Grey(0.45f * crack * dome + 0.22f * rough + 0.5f);
    });
    const Texture lit = Light(height, 60, -0.6f, -0.8f, 0.7f, true);
    const Texture tone = Generate(320, 200, [](float x, float y) {
        return Grey(0.8f + 0.2f * NoiseAt(x, y, {320, 3, 3, 0.5f, 33}));
    });
    const Texture shade =
        Combine(lit, tone, [](Rgb l, Rgb t) { return Grey(Clamp01(l.R * t.R * 1.05f)); });

    PalettedImage out = RampPicture(shade, 0, 15, 0.6f,
                                    {{{0.0f, Hex(0x0C0A0A)},
                                      {0.4f, Hex(0x4E4640)},
                                      {0.75f, Hex(0x9A9080)},
                                      {1.0f, Hex(0xE8E0CC)}}});
    return out;
}

} // namespace content
