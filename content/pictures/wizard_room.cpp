// wiz64.pcx: the wizard's room behind the mask scenes, composed in page coordinates. A stone
// wall lit by candles and by the moon through a gothic window; a crimson tapestry where the
// mask hangs (page x 20..128, y 80..152); a shelf with two small framed mirrors whose glass is
// exactly the two 10x7 screens of the miniatures (page x 145..154, y 57..63 and x 210..219,
// y 60..66), and between them a glowing crystal orb at page (160, 60), where the last scene
// flies in; a cauldron, a plank floor; in front, in the strip x 0..30, y 140..199, a stack of
// books with a candle and a skull, whose gaps use colours 13..17 (see-through, shown black).
// Colours 0..62.
#include <algorithm>
#include <cmath>

#include "content/pictures/recipes.h"
#include "content/texture/shapes.h"

namespace content {
using namespace texture;

namespace {
constexpr int W = 320, H = 200;
constexpr float FloorY = 166;
constexpr Vec2 Orb{161.5f, 60.5f};
constexpr Vec2 ShelfCandle{228.5f, 51};
constexpr Vec2 StackCandle{14.5f, 131};
constexpr Vec2 Cauldron{268, 168};

// Paints Colour over Canvas where the signed distance D is negative (antialiased).
void Paint(Texture& canvas, const std::function<float(Vec2)>& d,
           const std::function<Rgb(Vec2, float)>& colour) {
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float dist = d(p);
            if (dist < 0.5f)
                canvas.At(x, y) = Mix(canvas.At(x, y), colour(p, dist), Clamp01(0.5f - dist));
        }
}

float Box(Vec2 p, float x0, float y0, float x1, float y1) {
    return SdRoundBox(p, {(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 0);
}

// The gothic window's opening: a rectangle under a pointed arch.
float WindowOpening(Vec2 p) {
    const float rect = Box(p, 246, 52, 302, 132);
    const float archL = SdCircle(p, {302, 56}, 56), archR = SdCircle(p, {246, 56}, 56);
    const float arch = std::max({archL, archR, p.Y - 56, std::abs(p.X - 274) - 28});
    return std::min(rect, arch);
}

// Warm and cool light falling on a point of the room (multiplies the albedo).
Rgb RoomLight(Vec2 p) {
    auto glow = [&](Vec2 at, float radius) {
        const float d = Length(p - at) / radius;
        return 1 / (1 + d * d);
    };
    Rgb light = Hex(0x1A1C30) * 0.3f;
    light = light + Hex(0xFFB060) * (1.25f * glow(StackCandle, 70));
    light = light + Hex(0xFFB060) * (0.9f * glow(ShelfCandle, 40));
    light = light + Hex(0xA070FF) * (0.9f * glow(Orb, 26));
    light = light + Hex(0x60FF80) * (0.5f * glow(Cauldron - Vec2{0, 12}, 34));
    const float moon =
        Clamp01(1 - std::abs(p.X - 260 + (p.Y - 140) * 0.6f) / 60) * Smoothstep(120, 175, p.Y);
    light = light + Hex(0x6080C0) * (0.6f * moon);
    return light;
}
} // namespace

PalettedImage DrawWizardRoom() {
    // The stone wall: courses of blocks with mortar, each block its own shade.
    Texture room = Generate(W, H, [](float x, float y) {
        const int row = static_cast<int>(y / 13);
        const float shift = static_cast<float>(row % 2) * 15.0f;
        const int column = static_cast<int>((x + shift) / 30);
        const float bx = std::fmod(x + shift, 30.0f), by = std::fmod(y, 13.0f);
        const float edge = std::min({bx, 30 - bx, by, 13 - by});
        const float mortar = Smoothstep(0.6f, 1.8f, edge);
        const float tone =
            0.75f + 0.3f * Hash01(column, row, 5) + 0.12f * NoiseAt(x, y, {W, 16, 3, 0.5f, 6});
        const float bevel = 1 - 0.25f * Smoothstep(3, 0.8f, std::min(bx, by)) +
                            0.12f * Smoothstep(3, 0.8f, std::min(30 - bx, 13 - by));
        return Hex(0x8A7A6A) * (tone * bevel * (0.25f + 0.75f * mortar));
    });
    // Floor planks.
    Paint(
        room, [](Vec2 p) { return FloorY - p.Y; },
        [](Vec2 p, float) {
            const float board = std::fmod(p.Y - FloorY, 8.0f);
            const int plank = static_cast<int>((p.Y - FloorY) / 8);
            const float joint = std::fmod(p.X + Hash01(plank, 0, 9) * 90, 90.0f);
            const float seam = (board < 1 || joint < 1) ? 0.4f : 1.0f;
            const float grain = 0.85f + 0.15f * NoiseAt(p.X * 0.2f, p.Y * 3, {64, 8, 3, 0.5f, 10});
            return Hex(0x6A4024) * (seam * grain * (0.8f + 0.3f * Hash01(plank, 1, 9)));
        });
    // The window: night sky, stars and the moon, behind a stone frame and lead mullions.
    Paint(
        room, [](Vec2 p) { return WindowOpening(p) - 3; },
        [](Vec2, float) { return Hex(0x4A4440); });
    Paint(room, WindowOpening, [](Vec2 p, float) {
        Rgb sky = Mix(Hex(0x0A1030), Hex(0x30305A), Smoothstep(10, 132, p.Y));
        if (Hash01(static_cast<int>(p.X), static_cast<int>(p.Y), 12) > 0.985f) sky = Hex(0xE0E8FF);
        const float moon = SdCircle(p, {288, 46}, 8);
        sky = sky + Hex(0x5060A0) * (0.6f * std::exp(-std::max(0.0f, moon) / 10));
        if (moon < 0.5f) sky = Mix(sky, Hex(0xFFF8E0), Clamp01(0.5f - moon));
        return sky;
    });
    Paint(
        room,
        [](Vec2 p) {
            return std::max(WindowOpening(p) - 1,
                            std::min(std::abs(p.X - 274) - 1.2f, std::abs(p.Y - 88) - 1.2f));
        },
        [](Vec2, float) { return Hex(0x201C20); });
    // The tapestry where the mask hangs: crimson velvet in folds, on a gold rod, with a fringe.
    Paint(
        room, [](Vec2 p) { return Box(p, 12, 34, 134, 160 + 3 * std::sin(p.X * 0.5f)); },
        [](Vec2 p, float) {
            const float fold =
                0.55f +
                0.45f * std::sin(p.X * 0.42f + 1.5f * NoiseAt(p.X, p.Y, {W, 4, 2, 0.5f, 13}));
            const float pattern =
                std::abs(std::fmod(p.X - 12 + std::abs(std::fmod(p.Y, 20.0f) - 10), 20.0f) - 10) < 1
                    ? 1.3f
                    : 1.0f;
            Rgb c = Hex(0x8A1030) * (fold * pattern);
            if (p.Y > 152) c = Hex(0xC89030) * fold;
            return c;
        });
    Paint(
        room,
        [](Vec2 p) {
            return std::min({Box(p, 6, 31, 140, 34), SdCircle(p, {6, 32.5f}, 3.5f),
                             SdCircle(p, {140, 32.5f}, 3.5f)});
        },
        [](Vec2 p, float) { return Mix(Hex(0xFFE090), Hex(0x805010), Clamp01((p.Y - 30) / 5)); });
    // The shelf, its brackets and what stands on it.
    Paint(
        room,
        [](Vec2 p) {
            return std::min(
                {Box(p, 134, 69, 236, 73), Box(p, 142, 73, 145, 82), Box(p, 225, 73, 228, 82)});
        },
        [](Vec2 p, float) { return Hex(0x7A4A28) * (p.Y < 70 ? 1.3f : 0.8f); });
    auto frame = [&](float x0, float y0, float x1, float y1) {
        Paint(
            room, [=](Vec2 p) { return Box(p, x0 - 2, y0 - 2, x1 + 2, y1 + 2); },
            [=](Vec2 p, float) {
                const float lit = (p.X < x0 || p.Y < y0) ? 1.2f : 0.7f;
                return Hex(0xE0A840) * lit;
            });
        Paint(
            room, [=](Vec2 p) { return Box(p, x0, y0, x1, y1); },
            [](Vec2 p, float) {
                return Mix(Hex(0x9AB0D0), Hex(0x2A3450), Clamp01((p.Y - 56) / 10));
            });
    };
    frame(145, 57, 155, 64);
    Paint(
        room,
        [](Vec2 p) { return std::min(Box(p, 148.5f, 66, 151.5f, 69), Box(p, 146, 68, 154, 69)); },
        [](Vec2, float) { return Hex(0xB08030); });
    frame(210, 60, 220, 67);
    // Books between the mirrors, and a glowing flask.
    const float spines[][3] = {
        {172, 4, 56}, {176.5f, 5, 58}, {182, 3, 60}, {185.5f, 5, 55}, {191, 4, 59}};
    const uint32_t bookColours[] = {0x7A1818, 0x1A4A2A, 0x2A2A6A, 0x6A4A1A, 0x5A1A4A};
    for (int i = 0; i < 5; ++i) {
        const float x0 = spines[i][0], w = spines[i][1], top = spines[i][2];
        const uint32_t colour = bookColours[i];
        Paint(
            room, [=](Vec2 p) { return Box(p, x0, top, x0 + w, 69); },
            [=](Vec2 p, float) {
                const float band =
                    (std::abs(p.Y - top - 3) < 0.7f || std::abs(p.Y - 64) < 0.7f) ? 1.8f : 1.0f;
                return Hex(colour) * (band * (p.X < x0 + 1 ? 1.3f : 1.0f));
            });
    }
    Paint(
        room,
        [](Vec2 p) {
            return std::min(SdCircle(p, {202, 64}, 5), Box(p, 200.5f, 54, 203.5f, 60));
        },
        [](Vec2 p, float) { return p.Y > 61 ? Hex(0x60FF90) : Hex(0x406858); });
    // The shelf candle.
    Paint(
        room, [](Vec2 p) { return Box(p, 226.5f, 57, 230.5f, 69); },
        [](Vec2 p, float) { return Hex(0xF0E0C0) * (p.X < 228 ? 1.1f : 0.8f); });
    // The crystal orb on its stand: the focal point.
    Paint(
        room, [](Vec2 p) { return std::min(Box(p, 157, 66, 164, 69), Box(p, 159, 64, 162, 66)); },
        [](Vec2, float) { return Hex(0xC09040); });
    // The cauldron on the floor, with its green brew.
    Paint(
        room,
        [](Vec2 p) {
            const float body = Length(Vec2{(p.X - Cauldron.X) / 26, (p.Y - Cauldron.Y) / 18}) - 1;
            return std::max(body * 18, Cauldron.Y - 12 - p.Y);
        },
        [](Vec2 p, float) {
            const float shade = 0.3f + 0.7f * Clamp01(1 - (p.X - Cauldron.X + 10) / 40);
            return Hex(0x2A2A30) * shade;
        });
    Paint(
        room,
        [](Vec2 p) {
            return Length(Vec2{(p.X - Cauldron.X) / 24, (p.Y - Cauldron.Y + 12) / 4}) * 4 - 4;
        },
        [](Vec2 p, float) {
            const float bubbles = NoiseAt(p.X, p.Y * 2, {64, 8, 2, 0.5f, 14});
            return Mix(Hex(0x208830), Hex(0xA0FFA0), Smoothstep(0.1f, 0.5f, bubbles));
        });

    // Light the room, then add what shines by itself: flames, the orb, the brew, the window.
    Texture lit = room;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const bool window =
                WindowOpening(p) < 0 && std::min(std::abs(p.X - 274), std::abs(p.Y - 88)) > 1.2f;
            const bool glowing =
                window || (p.Y > 61 && SdCircle(p, {202, 64}, 5) < 0) ||
                (std::abs(p.Y - Cauldron.Y + 12) < 4.5f && std::abs(p.X - Cauldron.X) < 24);
            // Darker towards the ceiling and the corners.
            const float vignette = 0.55f + 0.45f * Smoothstep(0, 90, p.Y) -
                                   0.25f * Smoothstep(120, 200, Length(p - Vec2{170, 110}));
            Rgb c = glowing ? room.At(x, y) : room.At(x, y) * RoomLight(p) * vignette;
            // The orb, a candle flame and halos.
            const float orb = SdCircle(p, Orb, 4.2f);
            c = c + Hex(0x8050FF) * (0.55f * std::exp(-std::max(0.0f, orb) / 7));
            if (orb < 0.5f) {
                const float glint = std::exp(-Length(p - Orb - Vec2{-1.8f, -1.8f}) / 1.5f);
                c = Mix(c, Mix(Hex(0x6040C0), Hex(0xE0D0FF), Clamp01(0.3f - orb / 6)) + Grey(glint),
                        Clamp01(0.5f - orb));
            }
            auto flame = [&](Vec2 at, float size) {
                const Vec2 q = (p - at) * (1 / size);
                const float d = Length(Vec2{q.X * 2.2f, q.Y < 0 ? q.Y * 0.55f : q.Y * 1.2f}) - 1;
                c = c + Hex(0xFF9030) * (0.35f * std::exp(-std::max(0.0f, d) * 1.2f));
                if (d < 0) c = Mix(Hex(0xFFF0B0), Hex(0xFFA030), Clamp01(-q.Y * 0.6f + 0.2f));
            };
            flame(ShelfCandle, 3);
            flame(StackCandle, 5);
            lit.At(x, y) = c;
        }

    // The foreground strip: books, a candle and a skull; its gaps are colours 13..17.
    auto stack = [](Vec2 p) {
        const float books = std::min({Box(p, -4, 162, 28, 171), Box(p, -4, 171, 31, 181),
                                      Box(p, -4, 181, 26, 190), Box(p, -4, 190, 31, 200)});
        const float candle = std::min(
            {Box(p, 9.5f, 137, 19.5f, 158), Box(p, 5, 158, 21, 162), SdCircle(p, {11, 140}, 2.5f)});
        // A skull beside the candle; its eye sockets are see-through.
        const float eyes =
            std::min(SdCircle(p, {23.2f, 153.5f}, 1.4f), SdCircle(p, {27.3f, 153.5f}, 1.4f));
        const float skull = std::max(
            std::min(SdCircle(p, {25.2f, 153}, 5.2f), Box(p, 21.8f, 156, 28.6f, 162)), -eyes);
        return std::min({books, candle, skull});
    };
    const uint32_t covers[] = {0x6A2418, 0x24304A, 0x4A3A18, 0x3A1A3A};
    Paint(lit, stack, [&](Vec2 p, float) {
        if (p.X > 20.5f && p.Y < 162) {
            const float teeth = (p.Y > 159 && static_cast<int>(p.X) % 2 == 0) ? 0.6f : 1.0f;
            return Hex(0xE8D8B0) * (teeth * (1.1f - 0.07f * (p.X - 20.5f)));
        }
        if (p.Y < 158) return Hex(0xF0E4C8) * (p.X < 13 ? 1.0f : 0.75f);
        if (p.Y < 162) return Hex(0xD0A040) * (p.Y < 159.5f ? 1.2f : 0.7f);
        const int book = std::clamp(static_cast<int>((p.Y - 162) / 9.5f), 0, 3);
        const float top = 162 + static_cast<float>(book) * 9.5f;
        const bool pages =
            p.X > 24 - static_cast<float>(book % 2) * 4 && p.Y > top + 2 && p.Y < top + 7.5f;
        const Rgb base = pages ? Hex(0xC8B890) : Hex(covers[book]);
        const float light = 1.3f / (1 + Length(p - StackCandle) / 40);
        return base * (light * (std::abs(p.Y - top - 1) < 0.8f ? 1.4f : 1.0f));
    });

    PaletteSpec plan;
    plan.Fixed = {{0, Hex(0x000000)}};
    plan.FreeSlots = SlotRange(1, 12);
    for (int i = 18; i <= 62; ++i)
        plan.FreeSlots.push_back(i);
    PalettedImage page = Quantise(lit, plan, 5);
    for (int y = 140; y < H; ++y)
        for (int x = 0; x <= 30; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (stack(p) > 0)
                page.At(x, y) = static_cast<uint8_t>(13 + std::min(4, (y - 140) / 12));
        }
    for (int i = 13; i <= 17; ++i)
        page.Palette[static_cast<size_t>(i)] = {0, 0, 0};
    return PlaceForLoader(page);
}

} // namespace content
