// The ripple copy in WebAssembly SIMD128. It gives exactly the bytes of the plain copy; the
// public copy chooses it in the browser build.
#pragma once

#include <cstdint>

namespace Wasm {

// The ripple copy between two distinct pages, its shifts worked out: RowShift[y] for rows
// 10..189 and BlockShift[g] for groups 2..75, each -8..8.
void RippleCopy(const uint8_t* src, uint8_t* dst, const int* rowShift, const int* blockShift);

} // namespace Wasm
