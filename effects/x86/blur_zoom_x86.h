// The x86-64 kernels of the blur and zoom filters, one per vector tier. Each gives exactly the
// bytes of the plain filter; the public filters choose among them.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace X86 {

void BlurPageSse2(uint8_t* page);
void BlurPageAvx512(uint8_t* page);

void DiagonalBlurPageSse2(uint8_t* page);
void DiagonalBlurPageAvx512(uint8_t* page);

// Returns false, writing nothing, when the call falls outside what the kernel handles (the same
// Surface for both, a Zoom whose groups spread wider than one vector); the caller then uses the
// plain filter.
bool ZoomPageAvx512(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY);

} // namespace X86
