// The opening's arithmetic with edge cases: the title scroll, the logo words, the
// doe's drop, the flights into the viewer, the shape's swing, the shutter and the lighting map.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// The title strip's window position at frame count N: round(N x 1.02) as a 32-bit value,
// shifted right by 1, minus 320, read as a signed 16-bit number. -320 at 0 (nothing of the
// strip shows), 0 at 628, about 0.51 pixel further every frame.
int16_t TitleScrollPosition(uint32_t frameCount);

// Which of the logo's two words a pass draws.
struct LogoWords {
    bool An = false;
    bool Production = false;
    friend bool operator==(const LogoWords&, const LogoWords&) = default;
};
// The words coming in (the logo's first loop): from position 4 on, "An" after row 16 and
// "Production" after row 47.
LogoWords ArrivingLogoWords(uint16_t position, uint16_t row);
// The words going (the second loop): in position 5 only, "An" before row 16 and "Production"
// before row 47.
LogoWords LeavingLogoWords(uint16_t position, uint16_t row);

// The doe's turn at frame count T: about x between 362 and 618 (a cosine of 2T), about y up
// to +-64, about z up to +-85.
struct DoeAngles {
    int16_t X = 0, Y = 0, Z = 0;
};
DoeAngles DoeAnglesAt(uint32_t t);
// The doe's centre at frame count T with vertical offset Dy: 160 +- 64 across, Dy + 100 +- 42
// down.
struct DoeCentre {
    int16_t X = 0, Y = 0;
};
DoeCentre DoeCentreAt(uint32_t t, int16_t dy);

// The doe's vertical offset: E1 and E2 are the frames since the scene began (FrameCount -
// MarkFrame, 32-bit signed), each read afresh for its test. Below 180 (E1) it is E1 - 180, the doe
// coming down; above 980 (E2) it is E2 - 980, the doe sinking; between, the offset keeps its value
// (Dy).
int16_t DoeOffset(int32_t firstElapsed, int32_t secondElapsed, int16_t dy);

// The zoom factor of a flight into the viewer: 127 - (FrameCount - Mark), as a signed 16-bit
// value. 127 at the mark, one less every frame; 0 or less means the picture has passed.
int16_t FlightZoom(uint32_t frameCount, uint32_t mark);

// The kaleidoscope shape's turn at frame count N: round(500 x sin(N / 112)), halves away from
// zero, reduced to 0..627 (a swing of -1 is 627, of -500 is 128).
int16_t ShapeAngle(uint32_t frameCount);
// The shape's scale at frame count N: sin(N / 90) / 1.2 + 1, from 1/6 to 11/6.
double ShapeScale(uint32_t frameCount);

// The shutter's free corners at a closing level (Row / 63): A = round(319 x Level) along the
// top and bottom edges, B = round(199 x Level) along the sides, halves away from zero.
struct ShutterCorners {
    int16_t A = 0, B = 0;
    friend bool operator==(const ShutterCorners&, const ShutterCorners&) = default;
};
ShutterCorners ShutterCornersAt(double level);
// Draws the shutter's four black triangles at Level onto Target: all of it black at 0, only
// the edges at 1.
void DrawShutter(double level, Surface target);

// A lighting-map colour V as the lit mask adds it: ((V - 4) x 16) mod 256, so 4 is 0 (black),
// 12 is 128 (normal), 15 is 176 (brightest), 19 is 240.
uint8_t LightingLevel(uint8_t v);
