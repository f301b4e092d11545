// The common look of the default pictures.
#include "content/pictures/style.h"

#include <algorithm>
#include <cmath>

namespace content::style {
using namespace texture;

// Each ramp maps 0..1 through its colour stops.
ColourRamp Gold() {
    return {{{0.0f, Hex(0x1A0C04)},
             {0.3f, Hex(0x6A3410)},
             {0.55f, Hex(0xC07818)},
             {0.8f, Hex(0xF0C040)},
             {1.0f, Hex(0xFFF6D0)}}};
}

ColourRamp Chrome() {
    return {{{0.0f, Hex(0x040818)},
             {0.35f, Hex(0x1C3C78)},
             {0.65f, Hex(0x4C90D0)},
             {0.85f, Hex(0xA0E0F8)},
             {1.0f, Hex(0xFFFFFF)}}};
}

ColourRamp NightSky() {
    return {{{0.0f, Hex(0x02030C)},
             {0.35f, Hex(0x0C1034)},
             {0.62f, Hex(0x2A1A52)},
             {0.82f, Hex(0x6A2C5C)},
             {0.93f, Hex(0xC05840)},
             {1.0f, Hex(0xF0A050)}}};
}

// Samples Distance once per pixel into a texture, then builds a height from it. The height is 0 at
// the edge and outside, and rises in a quarter circle to 1 at Bevel pixels inside. For example,
// Bevel 4 and d = -2 give t = 0.5 and a height of sqrt(0.75), about 0.87.
Texture DrawMetal(const Texture& background, const std::function<float(Vec2)>& distance,
                  const MetalLook& look) {
    const int w = background.Width, h = background.Height;
    Texture dist = Generate(w, h, [&](float x, float y) { return Grey(distance({x, y})); });
    // Height: a rounded rise across the bevel, flat on the face.
    Texture height = Map(dist, [&](Rgb d) {
        const float t = Clamp01(-d.R / look.Bevel);
        return Grey(std::sqrt(1 - (1 - t) * (1 - t)));
    });
    const Texture diffuse = Light(height, look.Depth, -0.55f, -0.75f, 0.5f, false);
    // This is the z part of the normalised light direction, 0.5 / sqrt(1.115), about 0.47.
    // Subtracting it leaves zero light wherever the diffuse value equals it.
    const float faceLight = 0.5f / std::sqrt(0.55f * 0.55f + 0.75f * 0.75f + 0.5f * 0.5f);
    Texture out = background;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = dist.Value(x, y);
            Rgb c = background.At(x, y);
            // Glow is added only outside the shape and only when its strength is positive. At d
            // equal to GlowRadius, it falls to about 0.37 of its strength.
            if (look.GlowStrength > 0 && d > 0)
                c = c + look.Glow * (look.GlowStrength * std::exp(-d / look.GlowRadius));
            // Face: a reflected sweep (bright sky above a horizon line, darker ground rising
            // to warm below), then the bevel's lighting relative to the flat face.
            const float s = Clamp01((static_cast<float>(y) - look.SweepTop) /
                                    (look.SweepBottom - look.SweepTop));
            // Row s runs 0 at SweepTop to 1 at SweepBottom. The sweep falls from 0.92 to about
            // 0.63 at s = 0.52, then drops to 0.38 (the horizon line) and rises to about 0.60 at
            // the bottom.
            const float sweep = s < 0.52f ? 0.92f - 0.55f * s : 0.38f + 0.45f * (s - 0.52f);
            const float light = diffuse.Value(x, y) - faceLight;
            // Bevel lighting is amplified 1.6 times before it shifts the position on the metal
            // ramp.
            const float t = Clamp01(sweep + 1.6f * light);
            const Rgb face = look.Metal(t);
            // Cover goes from 1 at d = -0.5 to 0 at d = 0.5. The outline reaches OutlineWidth
            // further out: with width 1.5 it is full at d = 1 and gone at d = 2. The outline is
            // mixed in first so that the face covers it inside.
            const float cover = Clamp01(0.5f - d);                     // antialiased edge
            const float rim = Clamp01(0.5f - (d - look.OutlineWidth)); // outline band
            c = Mix(c, look.Outline, rim);
            c = Mix(c, face, cover);
            out.At(x, y) = c;
        }
    return out;
}

// The square of side 2 x Size around Centre is clamped to the picture, so a sparkle near an edge
// is cut off rather than wrapped.
Texture AddSparkle(const Texture& picture, Vec2 centre, float size) {
    Texture out = picture;
    const int x0 = std::max(0, static_cast<int>(centre.X - size)),
              x1 = std::min(picture.Width - 1, static_cast<int>(centre.X + size));
    const int y0 = std::max(0, static_cast<int>(centre.Y - size)),
              y1 = std::min(picture.Height - 1, static_cast<int>(centre.Y + size));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = std::abs(static_cast<float>(x) + 0.5f - centre.X) / size;
            const float dy = std::abs(static_cast<float>(y) + 0.5f - centre.Y) / size;
            // The horizontal ray is sharp across dy and fades linearly along dx; the vertical ray
            // is the same with the axes swapped. The core is a Gaussian, and Clamp01 limits the
            // added light to one full tint.
            const float rays = std::exp(-dy * 40) * (1 - dx) + std::exp(-dx * 40) * (1 - dy);
            const float core = std::exp(-(dx * dx + dy * dy) * 60);
            out.At(x, y) = out.At(x, y) + Hex(0xFFF8E0) * Clamp01(rays * 0.9f + core);
        }
    return out;
}

} // namespace content::style
