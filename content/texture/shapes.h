// Signed distance functions of 2D shapes (negative inside, in pixels) and a small stroke
// alphabet for the show's lettering.
#pragma once

#include <string_view>
#include <vector>

namespace texture {

struct Vec2 {
    float X = 0, Y = 0;
};
Vec2 operator+(Vec2 a, Vec2 b);
Vec2 operator-(Vec2 a, Vec2 b);
Vec2 operator*(Vec2 a, float s);
float Length(Vec2 v);

// Distance to the segment A-B (0 on it).
float SdSegment(Vec2 p, Vec2 a, Vec2 b);
// Signed distance to a disc of Radius around Centre.
float SdCircle(Vec2 p, Vec2 centre, float radius);
// Signed distance to an axis-aligned box with rounded corners (Half: half size).
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float cornerRadius);
// Distance to the circular arc of Radius around Centre from angle A0 to A1 (radians, x right,
// y down, A0 < A1).
float SdArc(Vec2 p, Vec2 centre, float radius, float a0, float a1);
// Signed distance to a simple polygon (any winding).
float SdPolygon(Vec2 p, const std::vector<Vec2>& points);
// Signed distance to a regular star of N points: outer radius R1, inner R2, first point at
// angle Start.
float SdStar(Vec2 p, Vec2 centre, int points, float r1, float r2, float start);

// Lettering: a line of capital letters drawn as strokes of a geometric alphabet.
struct Lettering {
    Vec2 Origin;           // top-left of the first letter's stroke centres, pixels
    float Height = 40;     // cap height between stroke centres, pixels
    float Stroke = 8;      // stroke width, pixels
    float Spacing = 0.35f; // gap between letters, in units of Height
    float Slant = 0;       // horizontal shift per unit of height (italics: negative y up)
};
// Signed distance to the strokes of Text (letters T R O X Z E M B A N P and space).
float SdText(Vec2 p, std::string_view text, const Lettering& style);
// Width of Text between the outer stroke centres, pixels.
float TextWidth(std::string_view text, const Lettering& style);

} // namespace texture
