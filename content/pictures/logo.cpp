// zembre.pcx: the group's logo. The name ZEMBRE in bevelled ember-gold letters across a chrome
// ring, with a compass star behind. Composed in page coordinates (the scene's screen) and
// shifted for the loader. Colour 0 is the background: transparent when the logo lies over the
// doe, so the emblem is an open shape, while its middle (page x 102..218, y 42..158), which is
// also the doe's environment map, is full of colour. The places of "An" (rows 0..30 around
// x 140..190) and "Production" (rows 168..199 from x 100) stay free. Colours 0..63.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/pictures/style.h"

namespace content {
using namespace texture;

PalettedImage DrawLogo() {
    constexpr Vec2 Centre{160, 100};
    Texture logo = Flat(320, 200, Hex(0x04061A));

    // The compass star: four long points and four short ones, pale gold.
    style::MetalLook star;
    star.Metal = {{{0.0f, Hex(0x302010)},
                   {0.5f, Hex(0xB09050)},
                   {0.8f, Hex(0xF0E0A0)},
                   {1.0f, Hex(0xFFFFF0)}}};
    star.Bevel = 3;
    star.Depth = 3;
    star.Outline = Hex(0x100808);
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
    ring.Outline = Hex(0x02040C);
    ring.SweepTop = 35;
    ring.SweepBottom = 165;
    logo = style::DrawMetal(
        logo,
        [&](Vec2 p) {
            const float band = std::abs(SdCircle(p, Centre, 57)) - 8;
            const float groove = 1.2f - std::abs(SdCircle(p, Centre, 57));
            return std::max(band, groove);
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
    letters.Outline = Hex(0x0C0204);
    letters.OutlineWidth = 2.5f;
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
    return PlaceForLoader(page);
}

} // namespace content
