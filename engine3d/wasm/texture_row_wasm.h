// The WebAssembly SIMD128 kernel of the texture spans: the texel offset of every pixel of a row,
// formed in vector lanes. It gives exactly the offsets of the plain walk from both ends.
#pragma once

#include <cstdint>

#include "engine3d/raster_rows.h"

namespace Wasm {

// Fills Offsets[0 .. Row.N] (room for N + 1 rounded up to 8 entries) with the texel offset of
// each pixel: pixel J < N - N div 2 takes the texel at LeftBase - D(J), the others the texel at
// RightBase + D(N - J), where D(i) = ((i Sv) >> 6) * 320 + ((i Su) >> 6), the products taken as
// signed 16-bit values and all of it modulo 65536.
void TextureRowOffsets(const Raster::TextureRow& row, uint16_t* offsets);

} // namespace Wasm
