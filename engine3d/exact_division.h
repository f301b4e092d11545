// Signed division rounding towards zero by a positive divisor below 65536, as one multiplication:
// the triangle fillers divide every edge and every row by its length, and a hardware division
// takes several times as long as the rest of a short row.
#pragma once

#include <array>
#include <cstdint>

// A divisor n in 1..65535 with its multiplier ceil(2^48 / n). For |a| * n < 2^48, the quotient
// |a| div n is (|a| * multiplier) >> 48: writing multiplier = (2^48 + e) / n with 0 <= e < n and
// a = q n + r, the product is q + (r + a e / 2^48) / n, and r + a e / 2^48 < n.
struct Divisor {
    uint32_t N;
    uint64_t Multiplier;
};

// The multipliers of the lengths that triangles on the screen have; longer ones are computed.
inline constexpr uint32_t TabledDivisors = 1024;
inline constexpr std::array<uint64_t, TabledDivisors + 1> DivisorMultipliers = [] {
    std::array<uint64_t, TabledDivisors + 1> multipliers{};
    for (uint32_t n = 1; n <= TabledDivisors; ++n)
        multipliers[n] = ((uint64_t{1} << 48) + n - 1) / n;
    return multipliers;
}();

// N must be 1..65535.
inline Divisor DivisorOf(uint32_t n) {
    if (n <= TabledDivisors) return Divisor{n, DivisorMultipliers[n]};
    return Divisor{n, ((uint64_t{1} << 48) + n - 1) / n};
}

// trunc(a / d.N), exact whenever |a| * d.N < 2^48: for every numerator of the fillers (|a| below
// 2^27) and every divisor.
#if defined(__SIZEOF_INT128__)
__extension__ using WideProduct = unsigned __int128;
#endif

inline int32_t TruncDiv(int32_t a, Divisor d) {
#if defined(__SIZEOF_INT128__)
    // Without branches: the quotient of the magnitude, given the dividend's sign.
    const int32_t sign = a >> 31; // 0 or -1
    const auto magnitude = static_cast<uint64_t>(static_cast<uint32_t>((a ^ sign) - sign));
    const auto quotient = static_cast<int32_t>(
        static_cast<uint64_t>((static_cast<WideProduct>(magnitude) * d.Multiplier) >> 48));
    return (quotient ^ sign) - sign;
#else
    return a / static_cast<int32_t>(d.N);
#endif
}

// trunc(a / d.N) for a 16-bit numerator: the product of its magnitude (at most 2^15) and the
// multiplier (at most 2^48) fits in 64 bits.
inline int32_t TruncDiv16(int16_t a, Divisor d) {
    const int32_t sign = a >> 15; // 0 or -1
    const auto magnitude = static_cast<uint64_t>(static_cast<uint32_t>((a ^ sign) - sign));
    const auto quotient = static_cast<int32_t>((magnitude * d.Multiplier) >> 48);
    return (quotient ^ sign) - sign;
}
