// The x86-64 kernel of the ripple copy. It gives exactly the bytes of the plain copy; the
// public copy chooses it where the processor has it.
#pragma once

#include <cstdint>

namespace X86 {

// Rows 10..189 of Src into Dst, each row at its RowShift (one per row, indexed by the row) and
// each of its 74 groups read from BlockShift[g] (g = 2..75) pixels aside. Src and Dst must be
// different Surfaces; every shift lies in -8..8.
void RippleCopyAvx512(const uint8_t* src, uint8_t* dst, const int* rowShift, const int* blockShift);

} // namespace X86
