// The plain version of the row-order text on the 640 x 480 screen: every pixel written with
// VesaPutPixel. The version the show uses writes a glyph row at a time and must leave the same
// display memory and bank window; the exactness tests compare the two, and the benchmarks
// measure what the faster one gains.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/font.h"

namespace Reference {

void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip);

} // namespace Reference
