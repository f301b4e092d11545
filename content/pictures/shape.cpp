// odg.pcx: the emblem that recolours the water kaleidoscope: an eight-pointed star in a ring,
// in colour 254, inside the top-left 128x128 square and clear of its edges (the square is
// tiled, so the emblems repeat with gaps between them). Everything else is 0.
#include <algorithm>

#include "content/pictures/recipes.h"
#include "content/texture/shapes.h"

namespace content {
using namespace texture;

PalettedImage DrawShape() {
    constexpr Vec2 Centre{64, 64};
    PalettedImage out;
    out.Width = 320;
    out.Height = 200;
    out.Pixels.assign(320 * 200, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float ring = std::abs(SdCircle(p, Centre, 50)) - 5;
            const float star = SdStar(p, Centre, 8, 44, 19, -1.5707963f);
            const float core = -(SdCircle(p, Centre, 9));
            const float shape = std::max(std::min(ring, star), core);
            if (shape < 0) out.At(x, y) = 254;
        }
    out.Palette[254] = ToRgb8(Hex(0xFFD050));
    return out;
}

} // namespace content
