// A small software renderer that draws an object file as the show would see it, shaded.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/objects/o3d_file.h"
#include "platform/capture/png_file.h"

namespace content {

// Angles in hundredths of a radian, as the scenes set them; the screen centre in pixels.
struct PreviewView {
    int AngleX = 0;
    int AngleY = 0;
    int AngleZ = 0;
    int CentreX = 160;
    int CentreY = 100;
};

// Calls Cover(x, y, wa, wb, wc) for every pixel of the 320 x 200 panel whose centre lies in
// the screen triangle A, B, C of signed area Area (not 0), with the corners' weights at that
// centre; a weight down to -Slack still counts as inside.
template <typename Cover>
void ForEachCoveredPixel(const Vec3& a, const Vec3& b, const Vec3& c, double area, double slack,
                         Cover&& cover) {
    const int x0 = std::max(0, int(std::floor(std::min({a.X, b.X, c.X}))));
    const int x1 = std::min(319, int(std::ceil(std::max({a.X, b.X, c.X}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.Y, b.Y, c.Y}))));
    const int y1 = std::min(199, int(std::ceil(std::max({a.Y, b.Y, c.Y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double wa = ((b.X - px) * (c.Y - py) - (b.Y - py) * (c.X - px)) / area;
            const double wb = ((c.X - px) * (a.Y - py) - (c.Y - py) * (a.X - px)) / area;
            const double wc = 1 - wa - wb;
            if (wa < -slack || wb < -slack || wc < -slack) continue;
            cover(x, y, wa, wb, wc);
        }
}

// The views of the main part's turning objects: AngleX f, AngleY 2f, AngleZ 3f (mod 628) for
// the frames f = 0, Step, 2 Step, ... below 628 (after that the turn repeats), centred.
std::vector<PreviewView> TurningViews(int step);
// The views of the opening's hanging mask: at frame f the scenes set AngleZ 314, AngleY
// 461 + 256 sin(f / 100) div 3 and AngleX 256 cos(f / 100) div 3 (the sine table rounded),
// centred on (76, 120); for the frames f = 0, Step, 2 Step, ... below 628.
std::vector<PreviewView> HangingMaskViews(int step);

// Draws Object (loaded with Scale) into the 320 x 200 panel of Image whose top-left corner is
// (Left, Top): turned about x, then y, then z, projected in parallel (screen x right, y down,
// z towards the viewer), faces in file order with those turned away left out, as the show
// draws them; lit per pixel from the upper left in the colour Tint (0..255 each).
void DrawObjectPreview(RgbImage& image, int left, int top, const ObjectFile& object, int scale,
                       const PreviewView& view, std::array<int, 3> tint);

} // namespace content
