// The x86-64 kernels of the texture spans: the texel offset of every pixel of a row, formed in
// vector lanes. Each gives exactly the offsets of the plain walk from both ends.
#pragma once

#include <cstdint>

namespace X86 {

// A row of N + 1 pixels (N at most 319) sampled from both ends: pixel J < N - N div 2 takes the
// texel at LeftBase - D(J), the others the texel at RightBase + D(N - J), where D(i) =
// ((i Sv) >> 6) * 320 + ((i Su) >> 6), the products taken as signed 16-bit values and all of it
// modulo 65536.
struct TextureRowJob {
    int N;
    uint16_t LeftBase, RightBase;
    int16_t Su, Sv;
};

// Fills Offsets[0 .. N] (room for N + 1 rounded up to 32 entries).
void TextureRowOffsetsSse2(const TextureRowJob& job, uint16_t* offsets);
void TextureRowOffsetsAvx512(const TextureRowJob& job, uint16_t* offsets);

} // namespace X86
