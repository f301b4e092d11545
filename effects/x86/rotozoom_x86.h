// The x86-64 kernels of the rotozoom family and the quadrant mirror. Each gives exactly the
// bytes of the plain effect; the public effects choose among them.
#pragma once

#include <cstdint>

#include "effects/roto_rows.h"

namespace X86 {

void RotoRowsSse2(const RotoRows& job, RotoWrite write);
void RotoRowsAvx512(const RotoRows& job, RotoWrite write);

void MirrorQuadrantsSse2(uint8_t* page);
void MirrorQuadrantsAvx512(uint8_t* page);

} // namespace X86
