// The triangle fillers in AVX-512. Each gives exactly the bytes of the plain filler; the public
// fillers choose them where the processor has them.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace X86 {

void FlatTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                        uint8_t colour, Surface target);

void GouraudTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                           uint8_t colour1, uint8_t colour2, uint8_t colour3, Surface target);

// Draws nothing and returns false when an edge spans more than 127 rows, where its 16-bit row
// step no longer holds and its points can leave the rows between its ends; the caller then walks
// the edges into a table as the plain filler does.
bool TextureTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                           int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                           Surface target, Surface texture, uint8_t colourOffset, bool add);

} // namespace X86
