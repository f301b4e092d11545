// The x86-64 kernel of the object rotation: points turned 32 at a time in 16-bit lanes, exactly
// as the plain rotation turns them one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine3d/object3d.h"

namespace X86 {

// Sines and cosines of the three reduced angles, 255 standing for 1.
struct TurnFactors {
    int16_t SinA, CosA, SinB, CosB, SinC, CosC;
};

// Out[i] = Points[i] turned about x, then y, then z (16-bit products and sums, each step
// shifted right by 8), plus (AddX, AddY, 0), for i < Count.
void RotatePointsAvx512(const VertexRec* points, VertexRec* out, size_t count,
                        const TurnFactors& turn, int16_t addX, int16_t addY);

} // namespace X86
