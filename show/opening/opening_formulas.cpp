// The opening's arithmetic with edge cases.
#include "show/opening/opening_formulas.h"

#include <cmath>

#include "base/numbers.h"
#include "base/tables.h"
#include "engine3d/triangles.h"

// Scrolls at 1.02 pixels per two frames, starting 320 to the left: frame 1000 gives 1020, halved
// to 510, less 320, so 190.
int16_t TitleScrollPosition(uint32_t frameCount) {
    const auto rounded = static_cast<uint32_t>(RoundHalfAway(frameCount * 1.02));
    return LowWordSigned(int64_t{rounded >> 1} - 320);
}

// Nothing shows through position 3; after that the first word appears past row 16 and the second
// past row 47, so row 20 gives the first word only.
LogoWords ArrivingLogoWords(uint16_t position, uint16_t row) {
    if (position <= 3) return {};
    return {row > 16, row > 47};
}

// Only during position 5: the first word goes at row 16 and the second at row 47.
LogoWords LeavingLogoWords(uint16_t position, uint16_t row) {
    if (position != 5) return {};
    return {row < 16, row < 47};
}

// 2 x T and T div 2 are 32-bit shifts, reduced modulo 628 in 32 bits; div truncates.
DoeAngles DoeAnglesAt(uint32_t t) {
    return {static_cast<int16_t>(CosTable[(t << 1) % AngleSteps] / 2 + 490),
            static_cast<int16_t>(SinTable[t % AngleSteps] / 4),
            static_cast<int16_t>(CosTable[(t >> 1) % AngleSteps] / 3)};
}

DoeCentre DoeCentreAt(uint32_t t, int16_t dy) {
    return {static_cast<int16_t>(SinTable[t % AngleSteps] / 4 + 160),
            static_cast<int16_t>(dy + CosTable[(t >> 1) % AngleSteps] / 6 + 100)};
}

// The first 180 frames raise the doe from below: 30 frames gives -150. Past 980 it sinks: 1000
// gives 20. In between, Dy is kept as it was.
int16_t DoeOffset(int32_t firstElapsed, int32_t secondElapsed, int16_t dy) {
    if (firstElapsed < 180) dy = LowWordSigned(int64_t{firstElapsed} - 180);
    if (secondElapsed > 980) dy = LowWordSigned(int64_t{secondElapsed} - 980);
    return dy;
}

// 27 frames after the mark gives 100; from 127 frames on the result is 0 or less, which callers
// treat as black.
int16_t FlightZoom(uint32_t frameCount, uint32_t mark) {
    return LowWordSigned(int64_t{127} - static_cast<uint32_t>(frameCount - mark));
}

int16_t ShapeAngle(uint32_t frameCount) {
    return static_cast<int16_t>(ReduceAngle(RoundHalfAway(500 * std::sin(frameCount / 112.0))));
}

// The scale swings between about 0.17 and 1.83.
double ShapeScale(uint32_t frameCount) {
    return std::sin(frameCount / 90.0) / 1.2 + 1.0;
}

ShutterCorners ShutterCornersAt(double level) {
    return {static_cast<int16_t>(RoundHalfAway(319 * level)),
            static_cast<int16_t>(RoundHalfAway(199 * level))};
}

// At level 0 the four triangles cover the whole page. At level 1 each one collapses to a line
// along an edge.
void DrawShutter(double level, Surface target) {
    const auto [a, b] = ShutterCornersAt(level);
    FlatTriangle(0, 0, static_cast<int16_t>(319 - a), 0, 0, 199, 0, target);
    FlatTriangle(0, 0, 319, 0, 319, static_cast<int16_t>(199 - b), 0, target);
    FlatTriangle(a, 199, 319, 199, 319, 0, 0, target);
    FlatTriangle(0, b, 319, 199, 0, 199, 0, target);
}

// Value 6 gives 32, which selects brightness copy 2; values below 4 wrap modulo 256.
uint8_t LightingLevel(uint8_t v) {
    return static_cast<uint8_t>((v - 4) * 16);
}
