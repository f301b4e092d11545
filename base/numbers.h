// Number helpers the show's arithmetic is written with: rounding, 16-bit readings, angles.
#pragma once

#include <cmath>
#include <cstdint>

// Round to the nearest integer, halves away from zero.
inline long RoundHalfAway(double value) {
    return std::lround(value);
}

// The low 16 bits of a value, read as a signed number.
inline int16_t LowWordSigned(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// Angles in hundredths of a radian wrap at 628 steps (6.28 radians).
inline constexpr int AngleSteps = 628;

// The non-negative remainder of an angle modulo 628, ready to index a table.
inline uint16_t ReduceAngle(int64_t angle) {
    const int64_t r = angle % AngleSteps;
    return static_cast<uint16_t>(r < 0 ? r + AngleSteps : r);
}
