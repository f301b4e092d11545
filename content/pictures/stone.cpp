// stone2.pcx: a ball of veined stone lit from the right and the front, in front of a darker stone
// wall; colours 0..15 run from dark to light, so the index order follows brightness. The objects
// that map it see only the disc that their normals reach, radius 58 round page (160, 100): there
// the ball's shading reads as light on their curved surfaces, and the stone's grain is kept small
// so that neighbouring normals give neighbouring shades.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"

namespace content {
using namespace texture;

PalettedImage DrawStone() {
    // The ball covers the disc of normals with a margin; light from the right and the front, a
    // little from above (screen y is down), so that the mask's lit side faces the moonlit window.
    constexpr float Radius = 61;
    constexpr float Lx = 0.75f, Ly = -0.25f, Lz = 0.6f;
    const float ln = std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz);

    // The stone itself: cells parted by soft veins, slow mottling and a fine grain of low contrast.
    const Texture albedo = Generate(320, 200, [](float x, float y) {
        const CellDistances cells = CellsAt(x, y, 320, 9, 31);
        const float vein = 1 - Smoothstep(0.01f, 0.12f, cells.F2 - cells.F1);
        const float mottle = NoiseAt(x, y, {320, 6, 4, 0.6f, 33});
        const float grain = NoiseAt(x, y, {320, 40, 2, 0.5f, 32});
        return Grey(0.8f + 0.14f * mottle + 0.03f * grain - 0.5f * vein);
    });

    const Texture shade = Generate(320, 200, [&](float x, float y) {
        const float a = albedo.Value(static_cast<int>(x), static_cast<int>(y));
        const float dx = (x - 160.5f) / Radius, dy = (y - 100.5f) / Radius;
        const float r2 = dx * dx + dy * dy;
        if (r2 >= 1) return Grey(0.32f * a); // the wall behind, in the ball's shadow
        const float dz = std::sqrt(1 - r2);
        const float diffuse = std::max(0.0f, (dx * Lx + dy * Ly + dz * Lz) / ln);
        // Half-vector of the light and the viewer (straight ahead) for a soft sheen.
        const float hx = Lx / ln, hy = Ly / ln, hz = Lz / ln + 1;
        const float hn = std::sqrt(hx * hx + hy * hy + hz * hz);
        const float sheen = std::pow(std::max(0.0f, (dx * hx + dy * hy + dz * hz) / hn), 24.0f);
        return Grey(Clamp01(a * (0.16f + 0.8f * diffuse) + 0.1f * sheen));
    });

    PalettedImage page = RampPicture(shade, 0, 15, 0.0f,
                                     {{{0.0f, Hex(0x0C0A0A)},
                                       {0.4f, Hex(0x4E4640)},
                                       {0.75f, Hex(0x9A9080)},
                                       {1.0f, Hex(0xE8E0CC)}}});
    return PlaceForLoader(page);
}

} // namespace content
