// zembre.pcx: the group's logo. The name ZEMBRE in bevelled ember-gold letters across a
// sunburst medallion with a compass star, ringed by broken chrome arcs. Composed in page
// coordinates (the scene's screen) and shifted for the loader. Colour 0 is the background:
// transparent when the logo lies over the doe, so around the medallion the emblem is an open
// shape the doe shows through. The medallion fills the disc the doe's normals reach (radius 58
// about page (160, 100), the doe's environment map) with lively colour and no dark outline.
// The places of "An" (rows 0..30 around x 140..190) and "Production" (rows 168..199 from
// x 100) stay free. Colours 0..63.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/pictures/style.h"

namespace content {
using namespace texture;

PalettedImage DrawLogo() {
    constexpr Vec2 Centre{160, 100};
    constexpr float Disc = 58; // the normals' reach: the doe's environment map
    // The medallion: the whole disc the doe's normals reach is lively colour, a sunburst of
    // sixteen rays turning from ember through magenta to ice blue towards the rim, with no dark
    // line in it, so the doe mirrors colour wherever it turns.
    const ColourRamp sunburst{{{0.0f, Hex(0xFFE080)},
                               {0.25f, Hex(0xF07020)},
                               {0.5f, Hex(0xC02870)},
                               {0.75f, Hex(0x6040C0)},
                               {1.0f, Hex(0x40C0F0)}}};
    Texture logo = Generate(320, 200, [&](float x, float y) {
        const Vec2 d{x - Centre.X, y - Centre.Y};
        const float r = Length(d);
        const float angle = std::atan2(d.Y, d.X);
        const float ray = 0.5f + 0.5f * std::cos(16 * angle);
        const float t = Clamp01(r / Disc * 0.85f + 0.15f * ray);
        const Rgb colour = sunburst(t) * (0.75f + 0.25f * ray);
        return Mix(Hex(0x04061A), colour, Clamp01(Disc + 0.5f - r));
    });

    // The compass star: four long points and four short ones, pale gold.
    style::MetalLook star;
    star.Metal = {{{0.0f, Hex(0x302010)},
                   {0.5f, Hex(0xB09050)},
                   {0.8f, Hex(0xF0E0A0)},
                   {1.0f, Hex(0xFFFFF0)}}};
    star.Bevel = 3;
    star.Depth = 3;
    star.Outline = Hex(0x805020);
    star.SweepTop = 30;
    star.SweepBottom = 170;
    logo = style::DrawMetal(
        logo,
        [&](Vec2 p) {
            return std::min(SdStar(p, Centre, 4, 64, 11, -1.5707963f),
                            SdStar(p, Centre, 4, 46, 9, -0.7853982f));
        },
        star);

    // The ring, chrome blue, with a groove along its middle.
    style::MetalLook ring;
    ring.Metal = style::Chrome();
    ring.Bevel = 4;
    ring.Depth = 4;
    ring.Outline = Hex(0x203870);
    ring.SweepTop = 35;
    ring.SweepBottom = 165;
    logo = style::DrawMetal(
        logo,
        [&](Vec2 p) {
            // A thin ring just outside the medallion, broken into eight arcs.
            const float band = std::abs(SdCircle(p, Centre, 63)) - 3.5f;
            const float angle = std::atan2(p.Y - Centre.Y, p.X - Centre.X);
            const float gap = 6 - std::abs(std::remainder(angle, 0.7853982f)) * 63;
            return std::max(band, gap);
        },
        ring);

    // The name: ember to gold from the bottom up, with a strong dark outline and a warm glow.
    Lettering name{{0, 0}, 36, 11, 0.34f};
    name.Origin = {160 - TextWidth("ZEMBRE", name) / 2, 82};
    style::MetalLook letters;
    letters.Metal = {{{0.0f, Hex(0x280404)},
                      {0.3f, Hex(0x901808)},
                      {0.55f, Hex(0xE86010)},
                      {0.8f, Hex(0xFFC030)},
                      {1.0f, Hex(0xFFFFD0)}}};
    letters.Bevel = 4;
    letters.Depth = 4;
    letters.Outline = Hex(0x902010);
    letters.OutlineWidth = 1.5f;
    letters.Glow = Hex(0x802010);
    letters.GlowRadius = 4;
    letters.GlowStrength = 0.0f;
    letters.SweepTop = name.Origin.Y - name.Stroke / 2;
    letters.SweepBottom = name.Origin.Y + name.Height + name.Stroke / 2;
    logo = style::DrawMetal(
        logo, [&](Vec2 p) { return SdText(p, "ZEMBRE", name); }, letters);

    PaletteSpec plan;
    plan.Fixed = {{0, Hex(0x04061A)}};
    plan.FreeSlots = SlotRange(1, 63);
    PalettedImage page = Quantise(logo, plan, 4);
    // The logo flies away zoomed and blurred: the blur averages indices, so they go dark to
    // light.
    OrderByBrightness(page, plan.FreeSlots);
    return PlaceForLoader(page);
}

} // namespace content
