// Rotation of vertices and normals: 32 points at a time in vector lanes where the processor has
// them, otherwise one by one.
#include "engine3d/transform.h"

#include <algorithm>

#include "base/simd_level.h"
#include "base/tables.h"
#include "engine3d/reference/reference_engine3d.h"
#include "engine3d/x86/transform_x86.h"

#if TROX_X86_KERNELS
namespace {

using Turn = X86::TurnFactors;

// Reduces the three angles in place, so they index the sine and cosine tables, and returns their
// x, y and z factors. Both rotations call it, and reducing twice changes nothing because an angle
// already in range maps to itself.
Turn ReduceAndLookUp(Object3D& obj) {
    obj.AngleX = ReduceAngle(obj.AngleX);
    obj.AngleY = ReduceAngle(obj.AngleY);
    obj.AngleZ = ReduceAngle(obj.AngleZ);
    return Turn{ObjSinTable[obj.AngleX], ObjCosTable[obj.AngleX], ObjSinTable[obj.AngleY],
                ObjCosTable[obj.AngleY], ObjSinTable[obj.AngleZ], ObjCosTable[obj.AngleZ]};
}

} // namespace
#endif

int16_t ReduceAngle(int16_t angle) {
    // Adding AngleSteps after the remainder turns a negative remainder positive: -5 gives -5, then
    // AngleSteps - 5, which is already in range.
    const int reduced = (angle % AngleSteps + AngleSteps) % AngleSteps;
    return static_cast<int16_t>(reduced);
}

void RotateVertices(Object3D& obj) {
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512) {
        const Turn t = ReduceAndLookUp(obj);
        // Taking the smaller size keeps the kernel within both Vertices and Rotated.
        const size_t count = std::min(obj.Vertices.size(), obj.Rotated.size());
        return X86::RotatePointsAvx512(obj.Vertices.data(), obj.Rotated.data(), count, t, 0, 0);
    }
#endif
    Reference::RotateVertices(obj);
}

void RotateNormals(Object3D& obj) {
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512) {
        const Turn t = ReduceAndLookUp(obj);
        // Taking the smaller size keeps the kernel within both Normals and EnvCoords; 160 and 100
        // are the offsets the header gives for EnvCoords.
        const size_t count = std::min(obj.Normals.size(), obj.EnvCoords.size());
        return X86::RotatePointsAvx512(obj.Normals.data(), obj.EnvCoords.data(), count, t, 160,
                                       100);
    }
#endif
    Reference::RotateNormals(obj);
}
