// Orbit dots: soft dots along a short random orbit, drawn four-fold about the screen centre.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/surface.h"

// The brightness of a dot, row by row; a dot is drawn with half these values (45..125).
extern const std::array<std::array<uint8_t, 5>, 5> DotSprite;

// Draws the halved DotSprite centred on (X, Y) over whatever is there. Pixels whose row lies
// outside 0..199 are skipped; columns beyond the sides run on into the neighbouring rows, as
// every Page offset does.
void DrawDot(int16_t x, int16_t y, Surface target);

// Draws the four dots of one orbit point (X, Y) (pixels from the screen centre, each within
// about +-190): at (X, Y) and (X, -Y), and at (Y, h) and (Y, -h) with h = X div 2 rounded
// toward minus infinity.
void DrawOrbitPoint(int x, int y, Surface target);

// Draws 51 orbit steps into Page1, starting from the origin each call: every step takes a
// signed square root of the point's offset from (Cx, Cy) (one RandomReal draw for the sign),
// its angle an arctangent bent by Time (frames, low 16 bits).
void OrbitDots(double cx, double cy, uint16_t time);
