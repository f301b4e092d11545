// def2.pcx: the title card that fades in on black before the music starts: the word TROX in
// large bevelled gold letters with a cool glow and a faint reflection, the group's name above.
// 640x480, colours 0..35 only (the show loads no more), colour 0 black.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/pictures/style.h"

namespace content {
using namespace texture;

PalettedImage DrawTitleCard() {
    constexpr int W = 640, H = 480;
    Lettering title{{0, 0}, 118, 30, 0.36f};
    title.Origin = {320 - TextWidth("TROX", title) / 2, 176};
    Lettering group{{0, 0}, 17, 4, 0.7f};
    group.Origin = {320 - TextWidth("ZEMBRE", group) / 2, 118};
    const float baseline = title.Origin.Y + title.Height + title.Stroke / 2;

    // Background: black with a deep blue haze behind the title.
    const Texture haze = Generate(W, H, [&](float x, float y) {
        const float dx = (x - 320) / 300, dy = (y - 236) / 140;
        // In eight even steps: calm bands that cost little in the run-length data.
        const float level = std::floor(8 * std::exp(-(dx * dx + dy * dy) * 1.6f)) / 8;
        return Hex(0x0A1440) * (0.95f * level);
    });

    // A thin gold rule under the title with a diamond at its middle, and rules beside the name.
    auto ornaments = [&](Vec2 p) {
        const float rule = SdSegment(p, {150, baseline + 40}, {490, baseline + 40}) - 1.2f;
        const float diamond = std::abs(p.X - 320) + std::abs(p.Y - (baseline + 40)) - 8;
        const float nameY = group.Origin.Y + group.Height / 2;
        const float left =
            SdSegment(p, {group.Origin.X - 90, nameY}, {group.Origin.X - 22, nameY}) - 1;
        const float right =
            SdSegment(p, {640 - group.Origin.X + 22, nameY}, {640 - group.Origin.X + 90, nameY}) -
            1;
        return std::min({rule, diamond, left, right});
    };

    style::MetalLook gold;
    gold.Bevel = 9;
    gold.Depth = 5;
    gold.Outline = Hex(0x000000);
    gold.Glow = Hex(0x3060C0);
    gold.GlowRadius = 18;
    gold.GlowStrength = 0.55f;
    gold.SweepTop = title.Origin.Y - title.Stroke / 2;
    gold.SweepBottom = baseline;
    Texture card = style::DrawMetal(
        haze, [&](Vec2 p) { return SdText(p, "TROX", title); }, gold);

    // The reflection: the title mirrored below the baseline, fading out.
    const Texture mirrored = card;
    for (int y = static_cast<int>(baseline) + 2; y < H; ++y) {
        const float fall = static_cast<float>(y) - baseline;
        const int source = static_cast<int>(baseline - fall);
        if (source < 0) break;
        const float fade = 0.22f * std::exp(-fall / 22.0f);
        for (int x = 0; x < W; ++x)
            card.At(x, y) = card.At(x, y) + mirrored.At(x, source) * fade;
    }

    style::MetalLook small = gold;
    small.Bevel = 1.5f;
    small.Depth = 1;
    small.GlowRadius = 6;
    small.GlowStrength = 0.35f;
    small.SweepTop = group.Origin.Y - 2;
    small.SweepBottom = group.Origin.Y + group.Height + 2;
    card = style::DrawMetal(
        card, [&](Vec2 p) { return SdText(p, "ZEMBRE", group); }, small);
    small.SweepTop = baseline + 30;
    small.SweepBottom = baseline + 50;
    card = style::DrawMetal(card, ornaments, small);

    // Glints on the polished letters.
    card = style::AddSparkle(card, {title.Origin.X - 14, title.Origin.Y - 14}, 30);
    card =
        style::AddSparkle(card, {title.Origin.X + TextWidth("TROX", title) - 4, baseline - 10}, 22);

    PaletteSpec plan;
    plan.Fixed = {{0, Hex(0x000000)}};
    plan.FreeSlots = SlotRange(1, 35);
    return Quantise(card, plan, 2);
}

} // namespace content
