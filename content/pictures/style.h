// The common look of the default pictures: night blues, bevelled gold lettering with a cool
// glow, warm ember light. Shared by the recipes so that the set reads as one show.
#pragma once

#include <functional>

#include "content/texture/shapes.h"
#include "content/texture/texture.h"

namespace content::style {

// Polished gold from its deepest shadow (0) to its highlight (1).
texture::ColourRamp Gold();
// Cool chrome blue, shadow to highlight.
texture::ColourRamp Chrome();
// The night sky from the zenith (0) down to the glowing horizon (1).
texture::ColourRamp NightSky();

// How bevelled metal shapes are drawn over a background.
struct MetalLook {
    texture::ColourRamp Metal = Gold();
    float Bevel = 6;           // width of the rounded edge, pixels
    float Depth = 3;           // height of the bevel for the lighting, pixels
    texture::Rgb Outline{};    // thin dark rim around the shape
    float OutlineWidth = 1.5f; // pixels
    texture::Rgb Glow{};       // light spilling around the shape
    float GlowRadius = 12;     // pixels (e-folding distance)
    float GlowStrength = 0;    // 0 none .. 1 full
    float SweepTop = 0;        // rows where the face's reflected sweep starts and ends:
    float SweepBottom = 100;   // bright above, a horizon line, dark then warm below
};

// Draws the shape whose signed distance (pixels, negative inside) is given by Distance over
// Background: a bevelled metal face lit from the upper left, a dark outline and a soft glow.
texture::Texture DrawMetal(const texture::Texture& background,
                           const std::function<float(texture::Vec2)>& distance,
                           const MetalLook& look);

// Adds a four-pointed glint of light (a star-shaped sparkle on polished metal) at Centre: rays
// Size pixels long, with a soft core.
texture::Texture AddSparkle(const texture::Texture& picture, texture::Vec2 centre, float size);

} // namespace content::style
