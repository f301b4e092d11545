// The WebAssembly SIMD128 kernels of the running and diagonal blurs and the zoom. Each gives
// exactly the bytes of the plain filter; the public filters choose them in the browser build.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace Wasm {

void BlurPage(uint8_t* page);
void DiagonalBlurPage(uint8_t* page);

// Returns false, writing nothing, when the call falls outside what the kernel handles (the same
// Surface for both, a Zoom whose four groups spread wider than one vector); the caller then uses
// the plain filter.
bool ZoomPage(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY);

} // namespace Wasm
