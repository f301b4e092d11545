// Helpers for the exactness tests: random page contents and a run of a check under every vector
// tier this machine has.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "base/simd_level.h"
#include "graphics/surface.h"

namespace Exactness {

inline const char* LevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain:
        return "plain";
    case SimdLevel::Sse2:
        return "sse2";
    case SimdLevel::Avx512:
        return "avx512";
    case SimdLevel::Simd128:
        return "simd128";
    }
    return "?";
}

// Runs Check once per tier this build has, up to the best one available, with the operations
// capped at it.
template <class Check> void ForEachLevel(Check check) {
    for (SimdLevel level :
         {SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx512, SimdLevel::Simd128}) {
        if (!SimdLevelBuiltIn(level) || level > AvailableSimdLevel()) continue;
        SCOPED_TRACE(LevelName(level));
        const SimdLevel previous = LimitSimdLevel(level);
        check();
        LimitSimdLevel(previous);
    }
}

// The kinds of page the operations meet: noise, the extremes, sparse dots on black, smooth
// ramps, and runs of the values the write rules test for.
enum class Fill { Noise, Zero, Full, Sparse, Ramp, RuleValues, Count };

inline void FillPage(SurfaceBlock& block, Fill fill, std::mt19937& random) {
    std::fill(block.begin(), block.end(), 0);
    static constexpr uint8_t RuleValues[] = {0, 1, 11, 12, 127, 128, 129, 255};
    uint32_t bits = 0;
    for (uint32_t o = 0; o < PageBytes; ++o) {
        // A fresh 32-bit draw gives four bytes.
        if (o % 4 == 0) bits = static_cast<uint32_t>(random());
        const auto byte = static_cast<uint8_t>(bits >> (8 * (o % 4)));
        switch (fill) {
        case Fill::Noise:
            block[o] = byte;
            break;
        case Fill::Zero:
            break;
        case Fill::Full:
            block[o] = 255;
            break;
        case Fill::Sparse:
            block[o] = byte < 4 ? static_cast<uint8_t>(byte * 67 + o) : 0;
            break;
        case Fill::Ramp:
            block[o] = static_cast<uint8_t>(o % 320 + o / 320);
            break;
        case Fill::RuleValues:
            block[o] = RuleValues[byte % 8];
            break;
        case Fill::Count:
            break;
        }
    }
}

// Two copies of the same pages: one for the plain operation, one for the fast one.
struct PagePair {
    std::unique_ptr<SurfaceBlock> Plain = std::make_unique<SurfaceBlock>();
    std::unique_ptr<SurfaceBlock> Fast = std::make_unique<SurfaceBlock>();
    Surface PlainPage() const { return Surface{Plain->data()}; }
    Surface FastPage() const { return Surface{Fast->data()}; }
    void Fill(Fill fill, std::mt19937& random) {
        FillPage(*Plain, fill, random);
        *Fast = *Plain;
    }
};

// Compares every byte of the two blocks (the zero tail included), reporting the first that
// differs with its row and column.
inline ::testing::AssertionResult SameBytes(const SurfaceBlock& expected,
                                            const SurfaceBlock& actual) {
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin());
    if (e == expected.end()) return ::testing::AssertionSuccess();
    const auto offset = static_cast<long>(e - expected.begin());
    return ::testing::AssertionFailure()
           << "offset " << offset << " (column " << offset % 320 << ", row " << offset / 320
           << "): expected " << int{*e} << ", got " << int{*a};
}

} // namespace Exactness
