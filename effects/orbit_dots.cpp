// Orbit dots.
#include "effects/orbit_dots.h"

#include <cmath>

#include "base/random.h"
#include "base/tables.h"

// Brightest at the centre (250), falling to 90 at the corners.
const std::array<std::array<uint8_t, 5>, 5> DotSprite = {{
    {90, 120, 150, 120, 90},
    {120, 150, 180, 150, 120},
    {150, 180, 250, 180, 150},
    {120, 150, 180, 150, 120},
    {90, 120, 150, 120, 90},
}};

void DrawDot(int16_t x, int16_t y, Surface target) {
    for (int i = -2; i <= 2; ++i) {
        const int row = y + i;
        // Departure: the Page has no memory above row 0 or below row 199; such pixels are
        // dropped rather than wrapped into the page.
        if (row < 0 || row >= ScreenHeight) continue;
        // Only rows are checked; each column goes to PutPixel after the 16-bit cast.
        for (int j = -2; j <= 2; ++j)
            PutPixel(static_cast<uint16_t>(x + j), static_cast<uint16_t>(row),
                     static_cast<uint8_t>(DotSprite[i + 2][j + 2] / 2), target);
    }
}

void DrawOrbitPoint(int x, int y, Surface target) {
    const int h = x >> 1; // rounded toward minus infinity: -3 gives -2
    // The first two dots mirror the point top to bottom. The last two swap the axes and halve the
    // new vertical offset.
    DrawDot(static_cast<int16_t>(x + 160), static_cast<int16_t>(y + 100), target);
    DrawDot(static_cast<int16_t>(x + 160), static_cast<int16_t>(100 - y), target);
    DrawDot(static_cast<int16_t>(y + 160), static_cast<int16_t>(h + 100), target);
    DrawDot(static_cast<int16_t>(y + 160), static_cast<int16_t>(100 - h), target);
}

void OrbitDots(double cx, double cy, uint16_t time) {
    constexpr double Pi = 3.14159265358979323846;
    // Both bends oscillate with time and tilt the arctangent on either side of Cx.
    const double bendRight = std::cos(time / 80.0);
    const double bendLeft = std::sin(time / 50.0);
    double p = 0, q = 0;
    for (int step = 0; step < 51; ++step) {
        const double dx = p - cx, dy = q - cy;
        double theta;
        if (dx > 0) {
            theta = std::atan(dx * dy * bendRight) + Pi;
        } else if (dx < 0) {
            theta = std::atan(dx * dy * bendLeft) + Pi;
        } else {
            theta = Pi / 4;
        }
        // Square root of the distance from (Cx, Cy): a distance of 4 gives rho 2, which lands 144
        // pixels from the centre after the 72 scale below.
        double rho = std::sqrt(std::sqrt(dx * dx + dy * dy));
        if (RandomReal() < 0.5) rho = -rho;
        // Each step starts from the previous step's point, so the 51 dots trace one chain.
        p = std::cos(theta) * rho;
        q = std::sin(theta) * rho;
        DrawOrbitPoint(static_cast<int>(RoundHalfAway(p * 72)),
                       static_cast<int>(RoundHalfAway(q * 72)), Page1);
    }
}
