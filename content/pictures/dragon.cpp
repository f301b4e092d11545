// dragon5.pcx: the closing picture, 640x480. A dragon flies across a huge rising moon, its
// wings raised, the moonlight glowing red through the wing membranes and rimming its outline;
// below, a crag with a lit tower against the embers of the horizon. The picture fills the left
// of the screen; from x ~400 it fades to black, because the credits scroll over x 420..639.
// Colours 0..238 (239 and 240 belong to the font); colour 0 is black.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/pictures/style.h"

namespace content {
using namespace texture;

namespace {
constexpr int W = 640, H = 480;
constexpr Vec2 Moon{212, 178};
constexpr float MoonRadius = 116;
constexpr float Horizon = 420;

// A point on the Catmull-Rom curve through P0..P3 between P1 and P2.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

struct TaperedSegment {
    Vec2 A, B;
    float RadiusA, RadiusB;
};

// The dragon's spine from the back of the head to the tip of the tail, with its thickness.
std::vector<TaperedSegment> Spine() {
    const Vec2 points[] = {{112, 190}, {124, 198}, {142, 215}, {166, 236}, {196, 250},
                           {230, 258}, {262, 266}, {292, 284}, {316, 314}, {326, 348},
                           {314, 382}, {290, 402}, {266, 404}, {250, 396}};
    const float radii[] = {10, 10, 11, 14, 22, 24, 21, 14, 10, 8, 6, 4, 2.5f, 1};
    constexpr int Count = 14, Steps = 12;
    std::vector<TaperedSegment> segments;
    for (int i = 1; i + 2 < Count; ++i)
        for (int s = 0; s < Steps; ++s) {
            const float t0 = static_cast<float>(s) / Steps, t1 = static_cast<float>(s + 1) / Steps;
            const Vec2 a = CatmullRom(points[i - 1], points[i], points[i + 1], points[i + 2], t0);
            const Vec2 b = CatmullRom(points[i - 1], points[i], points[i + 1], points[i + 2], t1);
            segments.push_back({a, b, radii[i] + (radii[i + 1] - radii[i]) * t0,
                                radii[i] + (radii[i + 1] - radii[i]) * t1});
        }
    return segments;
}

float SdTapered(Vec2 p, const TaperedSegment& s) {
    const Vec2 pa = p - s.A, ba = s.B - s.A;
    const float len2 = ba.X * ba.X + ba.Y * ba.Y;
    const float h = std::clamp((pa.X * ba.X + pa.Y * ba.Y) / len2, 0.0f, 1.0f);
    return Length(pa - ba * h) - (s.RadiusA + (s.RadiusB - s.RadiusA) * h);
}

// A wing: the arm (shoulder, elbow, wrist), finger tips, where the membrane meets the body.
struct Wing {
    Vec2 Shoulder, Elbow, Wrist;
    std::vector<Vec2> Tips;
    Vec2 Attach;
};

// Signed distance to the membrane, its trailing edge scalloped between the finger tips.
float SdMembrane(Vec2 p, const Wing& wing) {
    std::vector<Vec2> outline{wing.Shoulder, wing.Elbow, wing.Wrist};
    outline.insert(outline.end(), wing.Tips.begin(), wing.Tips.end());
    outline.push_back(wing.Attach);
    float d = SdPolygon(p, outline);
    std::vector<Vec2> edge = wing.Tips;
    edge.push_back(wing.Attach);
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const Vec2 a = edge[i], b = edge[i + 1], mid = (a + b) * 0.5f;
        const Vec2 along = b - a;
        const float len = Length(along);
        const Vec2 out = Vec2{along.Y, -along.X} * (1 / len); // outward for this winding
        const float bite = len * 0.28f;
        const Vec2 centre = mid + out * (len * 0.5f * len * 0.5f - bite * bite) * (1 / (2 * bite));
        const float radius = Length(centre - a);
        d = std::max(d, -SdCircle(p, centre, radius));
    }
    return d;
}

// Signed distance to the wing's bones: the arm and the fingers.
float SdBones(Vec2 p, const Wing& wing) {
    float d = std::min(SdSegment(p, wing.Shoulder, wing.Elbow) - 5,
                       SdSegment(p, wing.Elbow, wing.Wrist) - 4);
    for (const Vec2& tip : wing.Tips)
        d = std::min(d, SdSegment(p, wing.Wrist, tip) - 1.6f);
    return std::min(d, SdCircle(p, wing.Wrist, 4.5f));
}

const Wing NearWing{
    {200, 246}, {160, 176}, {204, 104}, {{300, 22}, {336, 92}, {344, 158}, {312, 214}}, {268, 262}};
const Wing FarWing{
    {226, 242}, {214, 182}, {246, 124}, {{338, 62}, {372, 118}, {370, 176}}, {286, 252}};

// Head, jaws, horns, legs and the spikes along the back: everything solid but the spine.
float SdHeadAndLimbs(Vec2 p) {
    const float skull = SdPolygon(p, {{134, 180},
                                      {120, 169},
                                      {104, 170},
                                      {94, 176},
                                      {72, 182},
                                      {56, 189},
                                      {54, 196},
                                      {62, 200},
                                      {84, 201},
                                      {104, 201},
                                      {120, 208},
                                      {136, 202}});
    const float jaw = SdPolygon(
        p, {{128, 206}, {104, 205}, {74, 210}, {64, 216}, {70, 220}, {104, 215}, {130, 212}});
    const float horns = std::min({SdPolygon(p, {{112, 170}, {124, 175}, {166, 148}}),
                                  SdPolygon(p, {{124, 178}, {132, 184}, {174, 168}}),
                                  SdPolygon(p, {{118, 210}, {126, 206}, {140, 226}})});
    const float frontLeg = std::min(
        {SdSegment(p, {204, 258}, {196, 290}) - 6, SdSegment(p, {196, 290}, {176, 302}) - 4,
         SdSegment(p, {176, 302}, {166, 300}) - 1.5f, SdSegment(p, {176, 302}, {168, 308}) - 1.5f});
    const float hindLeg = std::min(
        {SdSegment(p, {266, 272}, {256, 312}) - 9, SdSegment(p, {256, 312}, {278, 334}) - 5,
         SdSegment(p, {278, 334}, {290, 334}) - 1.8f, SdSegment(p, {278, 334}, {286, 342}) - 1.8f});
    float spikes = 1e9f;
    const Vec2 back[] = {{150, 214}, {176, 230}, {206, 236}, {240, 242}, {272, 252}, {300, 270}};
    for (const Vec2& b : back)
        spikes = std::min(spikes, SdPolygon(p, {b + Vec2{-6, 4}, b + Vec2{2, -9}, b + Vec2{6, 4}}));
    return std::min({skull, jaw, horns, frontLeg, hindLeg, spikes});
}

// The sky with the moon, stars and clouds, and the crag with its tower.
Rgb Backdrop(Vec2 p) {
    Rgb c = style::NightSky()(Clamp01(p.Y / Horizon) * 0.97f);
    if (Hash01(static_cast<int>(p.X), static_cast<int>(p.Y), 21) > 0.997f && p.Y < 330)
        c = c + Grey(0.4f + 0.5f * Hash01(static_cast<int>(p.X), static_cast<int>(p.Y), 22));
    const float dm = Length(p - Moon);
    c = c + Hex(0x806070) * (0.45f * std::exp(-std::max(0.0f, dm - MoonRadius) / 45));
    if (dm < MoonRadius + 0.5f) {
        const float limb = std::sqrt(Clamp01(1 - (dm / MoonRadius) * (dm / MoonRadius)));
        const float maria = NoiseAt(p.X, p.Y, {256, 3, 3, 0.5f, 23});
        const float level = Smoothstep(0.05f, 0.25f, maria);
        const Rgb surface = Mix(Hex(0xFFEBC8), Hex(0xD8B8A0), level) * (0.78f + 0.22f * limb);
        c = Mix(c, surface, Clamp01(MoonRadius + 0.5f - dm));
    }
    // Two long clouds across the lower moon: soft dark veils whose upper edges catch the light.
    for (const float band : {286.0f, 328.0f}) {
        const float top = band + 16 * NoiseAt(p.X, band, {W, 4, 3, 0.5f, 24});
        const float thickness = 22 + 14 * NoiseAt(p.X, band + 7, {W, 5, 3, 0.5f, 25});
        const float depth = p.Y - top;
        if (depth > 0 && depth < thickness) {
            const float edge = std::exp(-depth / 2.0f) *
                               std::exp(-std::max(0.0f, Length(p - Moon) - MoonRadius) / 50);
            const float veil = Smoothstep(0, 3, depth) * Smoothstep(0, 12, thickness - depth);
            c = Mix(c, Hex(0x24142E), 0.7f * veil);
            c = Mix(c, Hex(0xF0B888), Clamp01(edge) * 0.9f);
        }
    }
    // The crag and its tower, a lit window, and the ember glow along the horizon.
    const float ridge = Horizon - 18 + 22 * NoiseAt(p.X, 0.5f, {W, 5, 4, 0.5f, 26}) +
                        0.002f * (p.X - 200) * (p.X - 200) * 0.1f;
    const float tower = std::min(SdRoundBox(p, {76, 370}, {14, 40}, 0),
                                 SdPolygon(p, {{58, 334}, {76, 294}, {94, 334}}));
    if (p.Y > ridge || tower < 0) {
        c = Hex(0x07040A);
        if (std::abs(p.X - 76) < 2.5f && std::abs(p.Y - 352) < 4) c = Hex(0xFFB040);
        if (p.Y > ridge && p.Y < ridge + 2.5f) c = Hex(0x602010);
    }
    return c;
}
} // namespace

PalettedImage DrawDragon() {
    const std::vector<TaperedSegment> spine = Spine();
    const Texture picture = Generate(W, H, [&](float x, float y) {
        const Vec2 p{x, y};
        if (x > 412) return Rgb{};
        Rgb c = Backdrop(p);
        if (x < 50 || x > 390 || y < 10 || y > 420) return c * (1 - Smoothstep(352, 408, x));
        // How much moonlight is behind this point (for the rim and the membranes).
        const float behind = std::exp(-std::max(0.0f, Length(p - Moon) - MoonRadius) / 30);
        // Far wing, then near wing, then the body: each a silhouette with a rim of moonlight.
        auto layer = [&](float membrane, float bones, float solid, Rgb dark, Rgb glowColour) {
            const float body = std::min(bones, solid);
            const float shape = std::min(membrane, body);
            if (shape > 0.5f) return;
            Rgb inside = dark;
            if (body > 0.5f)
                inside = Mix(dark, glowColour,
                             0.5f * behind * behind * Clamp01(-membrane / 8)); // the membrane
            const float rim = std::exp(std::min(0.0f, shape) / 1.1f);
            inside = inside + Hex(0xFFD0A0) * (0.85f * rim * behind);
            c = Mix(c, inside, Clamp01(0.5f - shape));
        };
        layer(SdMembrane(p, FarWing), SdBones(p, FarWing), 1e9f, Hex(0x1A0E22), Hex(0x702030));
        float solid = SdHeadAndLimbs(p);
        for (const TaperedSegment& s : spine)
            solid = std::min(solid, SdTapered(p, s));
        layer(SdMembrane(p, NearWing), SdBones(p, NearWing), solid, Hex(0x0C0612), Hex(0x902818));
        // The eye, a glowing ember.
        const float eye = SdCircle(p, {100, 181}, 2.6f);
        c = c + Hex(0xFF6010) * (0.6f * std::exp(-std::max(0.0f, eye) / 3));
        if (eye < 0) c = Hex(0xFFE060);
        // Fade out before the credits' column.
        return c * (1 - Smoothstep(352, 408, x));
    });

    PaletteSpec plan;
    plan.Fixed = {{0, Hex(0x000000)}};
    plan.FreeSlots = SlotRange(1, 238);
    PalettedImage screen = Quantise(picture, plan, 6);
    // The closing part's loader draws picture column c at screen column c - 1 (column 0 at the
    // far right of the row above, inside the credits' region), so shift by one and keep 0 black.
    PalettedImage out = screen;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            out.At(x, y) = x == 0 ? 0 : screen.At(x - 1, y);
    return out;
}

} // namespace content
