// The four triangle fillers (flat, Gouraud, texture-mapped, additive) and their edge walkers
// and span fillers.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/surface.h"

// Rows a span table covers: screen rows 0..199.
inline constexpr int SpanRows = 200;

// One row of a span table: the leftmost and rightmost x an edge reached on that row.
struct SpanRow {
    int16_t Left = 0;  // screen column of the left end
    int16_t Right = 0; // screen column of the right end, >= Left once set
    bool Set = false;  // false until a point has been recorded on the row
};
using SpanRowTable = std::array<SpanRow, SpanRows>;

// A row of the Gouraud filler's table: the ends and the colour index at each end.
struct GouraudSpanRow {
    int16_t Left = 0, Right = 0;
    uint8_t LeftColour = 0, RightColour = 0;
    bool Set = false;
};
using GouraudSpanTable = std::array<GouraudSpanRow, SpanRows>;

// Texture coordinates (texel column u 0..319, texel row v 0..199) at a row's two ends.
struct TexSpanRow {
    int16_t UL = 0, VL = 0, UR = 0, VR = 0;
};

// The span table shared by the two texture fillers. Empty (no row set) whenever no texture
// triangle is being drawn; each texture triangle clears the rows it used.
extern SpanRowTable SpanTable;
// The texture coordinates that go with SpanTable; stale values are kept for rows not set.
extern std::array<TexSpanRow, SpanRows> TexSpanCoords;

// Fills the triangle (X1, Y1), (X2, Y2), (X3, Y3) with one colour. Vertex x must lie in
// 0..319 (columns are not clipped); rows outside 0..199 are skipped.
void FlatTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                  uint8_t colour, Surface target);

// Fills the triangle with the colour index interpolated between the three vertex colours
// (each row one pixel wider than the triangle, its last pixel one index past the end colour).
void GouraudTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     uint8_t colour1, uint8_t colour2, uint8_t colour3, Surface target);

// Maps the texture onto the triangle (affine), texel (u, v) being Texture's byte at
// v * 320 + u, with ColourOffset added to every texel (modulo 256). Texture coordinates
// should lie in 0..319 x 0..199 and each edge's differences in x, y, u and v in -127..127.
// The texture fillers build each row in LineBuffer, so InitGraphics must have run.
void TextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                     Surface target, Surface texture, uint8_t colourOffset);

// As TextureTriangle, but every texel is added to the pixel already there (modulo 256).
void AddTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                        int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                        Surface target, Surface texture);

// The inner operations of the fillers, exposed for tests. Each edge walker records its points
// in the table given last; points on rows outside 0..199 are ignored.

// Walks an edge from (Xa, Ya) to (Xb, Yb), one point per row (10-bit fraction x steps).
void FlatEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, SpanRowTable& table);
// Walks an edge from both ends at once, carrying a colour (6-bit fraction steps).
void GouraudEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, uint8_t ca, uint8_t cb,
                 GouraudSpanTable& table);
// Walks an edge from both ends at once, carrying texture coordinates (8-bit fraction steps,
// 16-bit), into SpanTable and TexSpanCoords.
void TextureEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t ua, int16_t va, int16_t ub,
                 int16_t vb);

// Writes Colour to columns X1..X2 (inclusive, X1 <= X2) of row Y.
void FlatSpan(int16_t x1, int16_t x2, int16_t y, uint8_t colour, Surface target);
// Writes a colour ramp from column Xa to Xb of row Y (exchanging the ends when Xa >= Xb); the
// row is one pixel longer than Xb - Xa, two pixels when the ends coincide.
void GouraudSpan(int16_t xa, int16_t xb, int16_t y, uint8_t ca, uint8_t cb, Surface target);
// Builds row Y from XL to XL + |XR - XL| (at most 320 pixels, two when the ends coincide) in
// LineBuffer from texels sampled from both ends, adds ColourOffset and copies it to Target.
void TextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr,
                 Surface target, Surface texture, uint8_t colourOffset);
// As TextureSpan without the offset, adding each texel to the pixel already there.
void AddTextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur,
                    int16_t vr, Surface target, Surface texture);
