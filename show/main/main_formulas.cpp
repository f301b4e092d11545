// The main part's per-pass arithmetic.
#include "show/main/main_formulas.h"

#include <cmath>

#include "base/numbers.h"
#include "base/random.h"
#include "base/tables.h"
#include "engine3d/triangles.h"

ScreenPoint PolarPoint(double angle, double radiusX, double radiusY, int centreX, int centreY) {
    // Rounding halves away from zero: angle 0, radius 20 about (160, 100) gives (180, 100).
    return {static_cast<int16_t>(RoundHalfAway(centreX + std::cos(angle) * radiusX)),
            static_cast<int16_t>(RoundHalfAway(centreY + std::sin(angle) * radiusY))};
}

ScreenTriangle ArrowHead(double angle, double turn, double tipRadius, int centreX, int centreY) {
    // The back corners sit 2π − 5 ≈ 1.28 radians apart, on the side opposite the tip, so the head
    // stays narrow.
    return {PolarPoint(angle - turn, tipRadius, tipRadius, centreX, centreY),
            PolarPoint(angle - 2.5 - turn, 20, 20, centreX, centreY),
            PolarPoint(angle + 2.5 - turn, 20, 20, centreX, centreY)};
}

void FillTriangle(const ScreenTriangle& t, uint8_t colour, Surface target) {
    FlatTriangle(t.A.X, t.A.Y, t.B.X, t.B.Y, t.C.X, t.C.Y, colour, target);
}

double WanderingSpin(uint32_t frameTime) {
    const double t = frameTime;
    return 3 * std::sin(t / 69) + 5 * std::cos(t / 52) * std::cos(t / 91);
}

uint16_t BreathingZoom(uint32_t frameCount) {
    // The product wraps at 2^32 before the modulo. Frame 200 gives index 800 % 628 = 172. The
    // division truncates toward zero.
    const uint32_t index = (4u * frameCount) % AngleSteps;
    return static_cast<uint16_t>(SinTable[index] / 18 + 110);
}

double TwinSpin(uint32_t frameTime) {
    const double t = frameTime;
    // sin is at least −1, so the divisor is at least 2.01 and never zero.
    return t / (std::sin(t / 150) + 3.01);
}

uint16_t TwinZoom(uint32_t frameTime) {
    return static_cast<uint16_t>(RoundHalfAway(std::sin(frameTime / 95.0) * 5 + 115));
}

SwayOffset SwayAt(uint32_t elapsed) {
    // Each product is cut to 16 bits before the table's modulo. Elapsed 40000 gives across 80000 →
    // 14464 → 14464 % 628 = 20.
    const uint16_t across = static_cast<uint16_t>(2u * elapsed);
    const uint16_t down = static_cast<uint16_t>(3u * elapsed);
    return {static_cast<int16_t>(SinTable[across % AngleSteps] / 4),
            static_cast<int16_t>(SinTable[down % AngleSteps] / 6)};
}

uint16_t WordRowAt(uint16_t position, uint16_t row) {
    // The 16-bit inputs promote to int, so position 19 row 5 gives −59, and the cast wraps that to
    // 65477.
    return static_cast<uint16_t>((position - 20) * 64 + row);
}

int GreetingWord(uint16_t wordRow) {
    // Below 540 the quotient is at most 15 (539 / 35), so the % 16 only bounds the index.
    if (wordRow >= 540) return -1;
    return (wordRow / 35) % 16;
}

bool DotsDrawn(uint16_t position, uint16_t row) {
    // Position 33 row 48 is still drawn; row 49 and all of position 34 are not.
    return !(position == 33 && row > 48) && position < 34;
}

WavyView WavyCrossAt(uint32_t frameTime) {
    const uint32_t index = frameTime % AngleSteps;
    WavyView view;
    // The sum wraps to 16 bits: frame 40000 gives 80355 → 14819.
    view.Angle = static_cast<int16_t>(static_cast<uint16_t>(2u * frameTime + 355u));
    view.Scale = std::sin(frameTime / 60.0) * 2.2 + 1.0;
    view.CentreX = static_cast<int16_t>(SinTable[index] + 160);
    // The entry read as an unsigned 16-bit number: a negative one halves to 32768 more than
    // half of it, a whole tile's turn for the rotozoom, so the picture is the same.
    const uint16_t halved = static_cast<uint16_t>(static_cast<uint16_t>(CosTable[index]) >> 1);
    // The halved value plus 100 wraps at 65536 and is then read as signed.
    view.CentreY = static_cast<int16_t>(static_cast<uint16_t>(halved + 100u));
    view.Phase = static_cast<int16_t>(static_cast<uint16_t>(frameTime));
    return view;
}

bool CrossDrawn(uint16_t position, uint16_t row) {
    return !((position == 38 && row > 48) || position >= 40);
}

Rgb6 StoneColour(int i, uint32_t frameTime) {
    const double t = frameTime;
    auto component = [](int k, double spread) {
        // cos lies in −1..1, so each component lies in 32 − 31 = 1 through 32 + 31 = 63.
        return static_cast<uint8_t>(RoundHalfAway(32 - std::cos(k / spread) * 31));
    };
    // The spreads are 3..5 for red and green and 1..3 for blue, so the division never meets zero.
    return {component(i, std::sin(t / 10) + 4), component(i / 2, std::sin(t / 7) + 4),
            component(i / 4, std::sin(t / 13) + 2)};
}

TurnAngles KnotAngles(uint32_t frameTime) {
    return {static_cast<int16_t>(ReduceAngle(LowWordSigned(2u * frameTime))),
            static_cast<int16_t>(ReduceAngle(LowWordSigned(3u * frameTime))),
            static_cast<int16_t>(ReduceAngle(LowWordSigned(4u * frameTime)))};
}

bool KnotDrawn(uint16_t position, uint16_t row) {
    return !((position == 43 && row > 48) || position >= 45);
}

int16_t WordChanceAt(uint16_t position, uint16_t row) {
    // Before position 40 this is negative: position 39 row 0 gives −64.
    return static_cast<int16_t>(static_cast<uint16_t>((position - 40) * 64 + row));
}

ScatterDraw DrawScatter(int16_t wordChance) {
    ScatterDraw draw;
    draw.R = Random(130);
    // Both sides promote to int. A negative chance never beats R, which is never below 0, so no
    // word is drawn then.
    draw.Drawn = wordChance > draw.R;
    if (draw.Drawn) {
        draw.X = static_cast<int16_t>(Random(319));
        draw.Y = static_cast<int16_t>(Random(169) + 2);
        draw.Word = static_cast<uint16_t>(16 + Random(20));
    }
    return draw;
}

RowDirectionTable RowDirections() {
    RowDirectionTable table{};
    for (size_t row = 0; row < table.size(); ++row)
        table[row] = row >= 27 && row <= 58 ? -1 : 1;
    return table;
}

int16_t RowDirectionAt(const RowDirectionTable& table, uint16_t row) {
    // Row 70 reads entry 6.
    return table[row % table.size()];
}

WaterView WaterViewAt(int32_t turnPhase, uint32_t frameCount) {
    WaterView view;
    view.Angle = static_cast<int16_t>(static_cast<uint16_t>(turnPhase));
    view.Scale = std::sin(frameCount / 70.0) * 0.7 + 1.1;
    // 2 × frameCount wraps at 2^32 before the modulo, as 4 × frameCount does on the next line.
    view.CentreX = static_cast<int16_t>(SinTable[(2u * frameCount) % AngleSteps] / 5 + 160);
    view.CentreY = static_cast<int16_t>(CosTable[(4u * frameCount) % AngleSteps] / 5 + 100);
    return view;
}

TurnAngles ObjectAnglesAt(uint32_t frameCount) {
    return {static_cast<int16_t>(frameCount % AngleSteps),
            static_cast<int16_t>((2u * frameCount) % AngleSteps),
            static_cast<int16_t>((3u * frameCount) % AngleSteps)};
}

std::array<ScreenTriangle, 4> ClosingWedges(double level) {
    // Level 0.5 gives across 80 and down 50. Level 1 brings every wedge's inner corner to (160,
    // 100) or (160, 99).
    const auto across = static_cast<int16_t>(RoundHalfAway(160 * level));
    const auto down = static_cast<int16_t>(RoundHalfAway(100 * level));
    return {{{{0, 0}, {across, 100}, {0, 199}},
             {{319, 0}, {static_cast<int16_t>(319 - across), 100}, {319, 199}},
             {{0, 0}, {160, down}, {319, 0}},
             {{0, 199}, {160, static_cast<int16_t>(199 - down)}, {319, 199}}}};
}
