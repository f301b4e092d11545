// trox2.pcx: the wide title panorama that scrolls through the band of the second scene: a night
// sky over layered mountains and a still lake, the moon rising, and the title TROX in gold in
// the middle of the strip. 640x200; only rows ~16..176 are seen, and the best of it lies in
// columns 100..600. Colour 32 is forced to a dark red-brown by the scene, so its entry holds
// that colour; colour 255 (transparent to the loader) is not used. Drawn as the strip the
// scroller shows and placed for its two pages, so that no seam shows where they meet.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/pictures/style.h"

namespace content {
using namespace texture;

namespace {
constexpr int W = 640, H = 200;
constexpr float Horizon = 150; // the lake's far shore
constexpr Vec2 Moon{530, 52};
constexpr float MoonRadius = 22;

// Height of a mountain ridge at column X (pixels above the horizon): ridged fractal noise,
// sharp peaks and soft valleys.
float Ridge(float x, float base, float amplitude, int cells, uint32_t seed) {
    const float n = 1 - std::abs(NoiseAt(x, 0.5f, {W, cells, 5, 0.5f, seed}));
    return base + amplitude * n * n;
}

// Sky, moon, stars, clouds and mountains at a point above the water line.
Rgb Landscape(float x, float y) {
    const Rgb skyTop = style::NightSky()(Clamp01(y / Horizon) * 0.98f);
    Rgb c = skyTop;
    // Stars: sparse hashed points, fainter towards the horizon.
    const int sx = static_cast<int>(x), sy = static_cast<int>(y);
    const float star = Hash01(sx, sy, 7);
    if (star > 0.9965f) c = c + Grey((star - 0.9965f) / 0.0035f * 0.9f * Clamp01(1.3f - y / 110));
    // Moon: a pale disc with soft maria and a wide halo.
    const float dm = Length(Vec2{x, y} - Moon);
    c = c + Hex(0x6070A0) * (0.5f * std::exp(-std::max(0.0f, dm - MoonRadius) / 26.0f));
    if (dm < MoonRadius + 0.5f) {
        const float maria = 0.5f + 0.5f * NoiseAt(x, y, {64, 2, 3, 0.5f, 9});
        const Rgb disc = Mix(Hex(0xFFF4D8), Hex(0xC8C0B0), Smoothstep(0.45f, 0.8f, maria));
        c = Mix(c, disc * (1 - 0.25f * dm / MoonRadius), Clamp01(MoonRadius + 0.5f - dm));
    }
    // Thin clouds drifting across, lit from the moon's side.
    const float cloud = NoiseAt(x * 0.25f, y * 1.6f, {W * 0.25f, 6, 4, 0.5f, 11});
    const float band = Smoothstep(40, 70, y) * (1 - Smoothstep(95, 125, y));
    const float cover = Smoothstep(0.15f, 0.45f, cloud) * band;
    const float moonSide = std::exp(-std::abs(x - Moon.X) / 160.0f);
    c = Mix(c, Mix(Hex(0x1A1438), Hex(0x8A6A88), moonSide), cover * 0.85f);
    // Three ridges, far to near, each darker; their crests catch the moonlight.
    const float far = Horizon - Ridge(x, 14, 80, 4, 21);
    const float mid = Horizon - Ridge(x, 6, 46, 6, 22);
    const float near = Horizon - Ridge(x, 0, 16, 10, 23);
    auto crest = [&](float top, float width) { return std::exp(-(y - top) / width) * moonSide; };
    if (y > far)
        c = Mix(Hex(0x3C3068), Hex(0x1E1840), Clamp01((y - far) / 50)) +
            Hex(0x8070A0) * (0.5f * crest(far, 2.5f));
    if (y > mid)
        c = Mix(Hex(0x1C1434), Hex(0x0E0A1E), Clamp01((y - mid) / 30)) +
            Hex(0x8070A0) * (0.45f * crest(mid, 1.8f));
    if (y > near) c = Hex(0x07040E) + Hex(0xA090C0) * (0.6f * crest(near, 1.2f));
    return c;
}
} // namespace

PalettedImage DrawTitlePanorama() {
    // The land above the water, then the lake reflecting it with ripples.
    Texture scene = Generate(W, H, [](float x, float y) {
        if (y < Horizon) return Landscape(x, y);
        const float depth = y - Horizon;
        const float ripple = 3.0f * NoiseAt(x * 0.08f, y * 2.0f, {W * 0.08f, 8, 2, 0.5f, 31});
        const Rgb mirror =
            Landscape(x + ripple * (1 + depth * 0.1f), Horizon - depth * 1.2f - 0.5f);
        const float fade = 0.7f * std::exp(-depth / 50.0f) + 0.12f;
        Rgb water = mirror * fade + Hex(0x02030A) * (1 - fade);
        // The moon's glitter path: broken bright streaks under it.
        const float streak = NoiseAt(x * 0.15f, y * 1.5f, {W * 0.15f, 12, 2, 0.5f, 32});
        const float path = std::exp(-std::abs(x - Moon.X) / (10 + depth * 0.6f));
        return water + Hex(0xFFF0C8) * (path * Smoothstep(0.05f, 0.35f, streak) * 0.9f);
    });

    // The title across the middle of the strip.
    // The gap between R and O lies on the strip's columns 320..322, which its start repeats
    // (see below), so that start shows no piece of a letter.
    Lettering title{{0, 0}, 62, 17, 0.44f};
    title.Origin = {321.5f - TextWidth("TR", title) - title.Spacing * title.Height / 2, 46};
    style::MetalLook gold;
    gold.Bevel = 6;
    gold.Depth = 4;
    gold.Glow = Hex(0x4070D0);
    gold.GlowRadius = 10;
    gold.GlowStrength = 0.5f;
    gold.SweepTop = title.Origin.Y - title.Stroke / 2;
    gold.SweepBottom = title.Origin.Y + title.Height + title.Stroke / 2;
    scene = style::DrawMetal(
        scene, [&](Vec2 p) { return SdText(p, "TROX", title); }, gold);

    scene = style::AddSparkle(scene, {title.Origin.X + 4, title.Origin.Y - 6}, 20);

    // The strip's first columns are shown as its columns 320..322 a row higher (see
    // PlaceForScroller): its start blends from those into its own landscape.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 10; ++x)
            scene.At(x, y) = Mix(scene.At(W / 2 + std::min(x, 2), std::max(0, y - 1)),
                                 scene.At(x, y), Smoothstep(2.5f, 10, static_cast<float>(x)));

    PaletteSpec plan;
    plan.Fixed = {{0, Hex(0x000000)}, {32, Rgb{80 / 255.0f, 40 / 255.0f, 40 / 255.0f}}};
    for (int i = 1; i < 255; ++i)
        if (i != 32) plan.FreeSlots.push_back(i);
    return PlaceForScroller(Quantise(scene, plan, 3));
}

} // namespace content
