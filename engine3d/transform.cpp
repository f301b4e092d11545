// Rotation of vertices and normals: 32 points at a time in vector lanes where the processor has
// them, otherwise one by one.
#include "engine3d/transform.h"

#include <algorithm>

#include "base/simd_level.h"
#include "base/tables.h"
#include "engine3d/x86/transform_x86.h"

namespace {

using Turn = X86::TurnFactors;

int16_t Mul16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a * b);
}
// (p + q) in 16 bits, shifted right arithmetically by 8.
int16_t SumShift(int16_t p, int16_t q) {
    return static_cast<int16_t>(static_cast<int16_t>(p + q) >> 8);
}

Turn ReduceAndLookUp(Object3D& obj) {
    obj.AngleX = ReduceAngle(obj.AngleX);
    obj.AngleY = ReduceAngle(obj.AngleY);
    obj.AngleZ = ReduceAngle(obj.AngleZ);
    return Turn{ObjSinTable[obj.AngleX], ObjCosTable[obj.AngleX], ObjSinTable[obj.AngleY],
                ObjCosTable[obj.AngleY], ObjSinTable[obj.AngleZ], ObjCosTable[obj.AngleZ]};
}

// About x, then y, then z; every product and sum is 16 bits before its shift.
VertexRec Rotate(VertexRec p, const Turn& t) {
    const auto neg = [](int16_t v) { return static_cast<int16_t>(-v); };
    const int16_t y1 = SumShift(Mul16(p.Y, t.CosA), neg(Mul16(p.Z, t.SinA)));
    const int16_t z1 = SumShift(Mul16(p.Y, t.SinA), Mul16(p.Z, t.CosA));
    const int16_t x1 = SumShift(Mul16(p.X, t.CosB), Mul16(z1, t.SinB));
    const int16_t z2 = SumShift(Mul16(z1, t.CosB), neg(Mul16(p.X, t.SinB)));
    const int16_t x2 = SumShift(Mul16(x1, t.CosC), neg(Mul16(y1, t.SinC)));
    const int16_t y2 = SumShift(Mul16(x1, t.SinC), Mul16(y1, t.CosC));
    return VertexRec{x2, y2, z2};
}

} // namespace

int16_t ReduceAngle(int16_t angle) {
    const int reduced = (angle % AngleSteps + AngleSteps) % AngleSteps;
    return static_cast<int16_t>(reduced);
}

void RotateVertices(Object3D& obj) {
    const Turn t = ReduceAndLookUp(obj);
    const size_t count = std::min(obj.Vertices.size(), obj.Rotated.size());
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512)
        return X86::RotatePointsAvx512(obj.Vertices.data(), obj.Rotated.data(), count, t, 0, 0);
#endif
    for (size_t i = 0; i < count; ++i)
        obj.Rotated[i] = Rotate(obj.Vertices[i], t);
}

void RotateNormals(Object3D& obj) {
    const Turn t = ReduceAndLookUp(obj);
    const size_t count = std::min(obj.Normals.size(), obj.EnvCoords.size());
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512)
        return X86::RotatePointsAvx512(obj.Normals.data(), obj.EnvCoords.data(), count, t, 160,
                                       100);
#endif
    for (size_t i = 0; i < count; ++i) {
        const VertexRec r = Rotate(obj.Normals[i], t);
        obj.EnvCoords[i] =
            VertexRec{static_cast<int16_t>(r.X + 160), static_cast<int16_t>(r.Y + 100), r.Z};
    }
}
