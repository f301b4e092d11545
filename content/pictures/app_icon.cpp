// The program's icon: the first letter of the title card's gold lettering on its haze, drawn
// at four times the size asked and averaged down, so that small sizes stay smooth.
#include "content/pictures/app_icon.h"

#include <algorithm>
#include <cmath>

#include "content/pictures/style.h"
#include "content/texture/quantise.h"

namespace content {
using namespace texture;

namespace {
constexpr int Oversampling = 4;

// The icon drawn at W x W pixels, and its shape's signed distance (negative inside).
Texture DrawLarge(int w, float& cornerRadius, float& margin) {
    const float s = static_cast<float>(w);
    const Vec2 centre{s / 2, s / 2};
    margin = 0.04f * s;
    cornerRadius = 0.2f * s;
    const Vec2 half{s / 2 - margin, s / 2 - margin};

    // The title card's haze: deep blue in the middle, black towards the edges.
    const Texture haze = Generate(w, w, [&](float x, float y) {
        const float dx = (x - centre.X) / (0.55f * s), dy = (y - centre.Y) / (0.5f * s);
        return Hex(0x0A1440) * (1.1f * std::exp(-(dx * dx + dy * dy) * 1.3f));
    });

    // The letter, as large as the rounded square leaves room for.
    Lettering letter{{0, 0}, 0.5f * s, 0.15f * s, 0.36f};
    letter.Origin = {centre.X - TextWidth("T", letter) / 2, 0.26f * s};
    style::MetalLook gold;
    gold.Bevel = 0.045f * s;
    gold.Depth = 0.03f * s;
    gold.Outline = Hex(0x000000);
    gold.OutlineWidth = 0.008f * s;
    gold.Glow = Hex(0x3060C0);
    gold.GlowRadius = 0.07f * s;
    gold.GlowStrength = 0.6f;
    gold.SweepTop = letter.Origin.Y - letter.Stroke / 2;
    gold.SweepBottom = letter.Origin.Y + letter.Height + letter.Stroke / 2;
    Texture icon = style::DrawMetal(
        haze, [&](Vec2 p) { return SdText(p, "T", letter); }, gold);
    icon = style::AddSparkle(icon, {letter.Origin.X + 0.02f * s, letter.Origin.Y - 0.01f * s},
                             0.16f * s);

    // The rim: chrome blue along the edge of the rounded square, as the logo's ring.
    style::MetalLook chrome;
    chrome.Metal = style::Chrome();
    chrome.Bevel = 0.012f * s;
    chrome.Depth = 0.01f * s;
    chrome.Outline = Hex(0x203870);
    chrome.OutlineWidth = 0.004f * s;
    chrome.SweepTop = margin;
    chrome.SweepBottom = s - margin;
    const float rim = 0.025f * s;
    return style::DrawMetal(
        icon,
        [&](Vec2 p) {
            return std::abs(SdRoundBox(p, centre, half - Vec2{rim, rim}, cornerRadius - rim)) - rim;
        },
        chrome);
}
} // namespace

RgbImage DrawAppIcon(int size) {
    const int w = size * Oversampling;
    float cornerRadius = 0, margin = 0;
    const Texture large = DrawLarge(w, cornerRadius, margin);
    const float s = static_cast<float>(w);
    const Vec2 centre{s / 2, s / 2};
    const Vec2 half{s / 2 - margin, s / 2 - margin};

    // Each pixel averages its block, weighting colours by how much of them the shape covers.
    RgbImage image;
    image.Width = size;
    image.Height = size;
    image.Alpha = true;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            float cover = 0;
            for (int j = 0; j < Oversampling; ++j)
                for (int i = 0; i < Oversampling; ++i) {
                    const int lx = x * Oversampling + i, ly = y * Oversampling + j;
                    const Vec2 p{static_cast<float>(lx) + 0.5f, static_cast<float>(ly) + 0.5f};
                    const float a = Clamp01(0.5f - SdRoundBox(p, centre, half, cornerRadius));
                    sum = sum + large.At(lx, ly) * a;
                    cover += a;
                }
            const Rgb8 c = ToRgb8(cover > 0 ? sum * (1 / cover) : Rgb{});
            const float opacity = cover / (Oversampling * Oversampling);
            image.Pixels.insert(image.Pixels.end(),
                                {c.R, c.G, c.B, static_cast<uint8_t>(std::lround(opacity * 255))});
        }
    return image;
}
} // namespace content
