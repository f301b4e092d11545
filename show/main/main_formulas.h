// The main part's per-pass arithmetic: angles, centres, word rows and the music tests that
// switch a scene's drawing, each as a small pure function of the pass's clock and position.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/palette.h"
#include "graphics/surface.h"

// A point on the 320 x 200 page.
struct ScreenPoint {
    int16_t X = 0;
    int16_t Y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenTriangle {
    ScreenPoint A, B, C;
};

// (Round(CentreX + cos(Angle) x RadiusX), Round(CentreY + sin(Angle) x RadiusY)), halves away
// from zero; Angle in radians.
ScreenPoint PolarPoint(double angle, double radiusX, double radiusY, int centreX, int centreY);

// A narrow arrow head about (CentreX, CentreY): its tip TipRadius pixels out at Angle - Turn
// (radians), its two back corners 20 pixels out at Angle - 2.5 - Turn and Angle + 2.5 - Turn,
// in that order. Turn pi points it the opposite way.
ScreenTriangle ArrowHead(double angle, double turn, double tipRadius, int centreX, int centreY);

// Fills Triangle with one colour (its corners must lie in columns 0..319).
void FillTriangle(const ScreenTriangle& triangle, uint8_t colour, Surface target);

// The spinning triangle's angle in radians: 3 sin(t / 69) + 5 cos(t / 52) cos(t / 91).
double WanderingSpin(uint32_t frameTime);

// The spinning triangle's zoom: SinTable[(4 x FrameCount) mod 628] div 18 + 110 (the product
// 32-bit), 96..124: always a slight magnification.
uint16_t BreathingZoom(uint32_t frameCount);

// The twin triangles' angle in radians: t / (sin(t / 150) + 3.01), turning fast and slow.
double TwinSpin(uint32_t frameTime);

// The twin triangles' zoom: Round(sin(t / 95) x 5 + 115), 110..120.
uint16_t TwinZoom(uint32_t frameTime);

// The offsets of the twin triangles' centre Elapsed frames after its sway began:
// SinTable[(2 d mod 65536) mod 628] div 4 across (within 64) and SinTable[(3 d mod 65536)
// mod 628] div 6 down (within 42).
struct SwayOffset {
    int16_t X = 0;
    int16_t Y = 0;
};
SwayOffset SwayAt(uint32_t elapsed);

// Pattern rows played since position 20 began, 16-bit: (Position - 20) x 64 + Row, wrapping,
// so every row before position 20 reads as 65472 or more.
uint16_t WordRowAt(uint16_t position, uint16_t row);

// The row of the word table the greeting shows at WordRow: one word per 35 rows, rows 0..15;
// -1 from WordRow 540 on (and before position 20).
int GreetingWord(uint16_t wordRow);

// True when the orbit-dot cloud adds dots at this position and row: before position 33 row 49.
bool DotsDrawn(uint16_t position, uint16_t row);

// The wavy cross's view at FrameTime: Angle (2 t + 355) mod 65536 in 1/100 radian, Scale
// sin(t / 60) x 2.2 + 1.0 (texels per pixel), centre (SinTable[t mod 628] + 160,
// CosTable[t mod 628] read unsigned, halved, + 100, all 16-bit), Phase t mod 65536.
struct WavyView {
    int16_t Angle = 0;
    double Scale = 1.0;
    int16_t CentreX = 0;
    int16_t CentreY = 0;
    int16_t Phase = 0;
};
WavyView WavyCrossAt(uint32_t frameTime);

// True when the cross is drawn; false from position 38 row 49 on, when the picture only ripples
// away.
bool CrossDrawn(uint16_t position, uint16_t row);

// One of the knot's sixteen cycling stone colours (I 0..15) at FrameTime: each component
// Round(32 - cos(k / (sin(t / rate) + offset)) x 31), 1..63, with k = I, I div 2 and I div 4
// for red, green and blue.
Rgb6 StoneColour(int i, uint32_t frameTime);

// The three angles of a turning object, in 1/100 radian, 0..627.
struct TurnAngles {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
};

// The knot's angles at FrameTime: the low 16 bits of 2 t, 3 t and 4 t, each read signed and
// reduced to 0..627.
TurnAngles KnotAngles(uint32_t frameTime);

// True when the knot is drawn; false from position 43 row 49 on, when the picture only ripples
// away.
bool KnotDrawn(uint16_t position, uint16_t row);

// Pattern rows played since position 40 began, signed 16-bit: the chance of a scattered word.
int16_t WordChanceAt(uint16_t position, uint16_t row);

// One pass's draws from the random generator for a scattered word: R = Random(130); when
// WordChance > R (signed), a word is drawn: X = Random(319), Y = Random(169) + 2 and Word =
// 16 + Random(20) (a row of the word pool), drawn in this order.
struct ScatterDraw {
    uint16_t R = 0;
    bool Drawn = false;
    int16_t X = 0;
    int16_t Y = 0;
    uint16_t Word = 0;
};
ScatterDraw DrawScatter(int16_t wordChance);

// The way the water turns and which object shows, by pattern row: 1 for rows 0..26 and
// 59..63 (the tablet), -1 for rows 27..58 (the trox object).
using RowDirectionTable = std::array<int16_t, 64>;
RowDirectionTable RowDirections();
// The table's entry for Row (a pattern has 64 rows; higher rows read as Row mod 64).
int16_t RowDirectionAt(const RowDirectionTable& table, uint16_t row);

// The water's view: Angle TurnPhase mod 65536 in 1/100 radian, Scale sin(f / 70) x 0.7 + 1.1,
// centre (SinTable[(2 f) mod 628] div 5 + 160, CosTable[(4 f) mod 628] div 5 + 100), the
// products and remainders 32-bit.
struct WaterView {
    int16_t Angle = 0;
    double Scale = 1.0;
    int16_t CentreX = 0;
    int16_t CentreY = 0;
};
WaterView WaterViewAt(int32_t turnPhase, uint32_t frameCount);

// The two objects' angles: Z (3 f) mod 628, Y (2 f) mod 628, X f mod 628 (32-bit).
TurnAngles ObjectAnglesAt(uint32_t frameCount);

// The four black wedges at closing fraction Level (0 none, 1 meeting at the centre): from the
// left, right, top and bottom edges, in that order.
std::array<ScreenTriangle, 4> ClosingWedges(double level);
