// The WebAssembly SIMD128 kernels of the rotozoom family and the quadrant mirror. Each gives
// exactly the bytes of the plain effect; the public effects choose them in the browser build.
#pragma once

#include <cstdint>

#include "effects/roto_rows.h"

namespace Wasm {

void RotoRowsSimd128(const RotoRows& job, RotoWrite write);

void MirrorQuadrants(uint8_t* page);

} // namespace Wasm
