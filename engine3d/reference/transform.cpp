// The plain rotation of vertices and normals.
#include "engine3d/reference/reference_engine3d.h"

#include "engine3d/transform.h"

#include <algorithm>

#include "base/tables.h"

namespace Reference {

namespace {

// Sines and cosines of the three reduced angles, 255 standing for 1.
struct Turn {
    int16_t SinA, CosA, SinB, CosB, SinC, CosC;
};

int16_t Mul16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a * b);
}
// (p + q) in 16 bits, shifted right arithmetically by 8.
int16_t SumShift(int16_t p, int16_t q) {
    return static_cast<int16_t>(static_cast<int16_t>(p + q) >> 8);
}

Turn ReduceAndLookUp(Object3D& obj) {
    obj.AngleX = ::ReduceAngle(obj.AngleX);
    obj.AngleY = ::ReduceAngle(obj.AngleY);
    obj.AngleZ = ::ReduceAngle(obj.AngleZ);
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

void RotateVertices(Object3D& obj) {
    const Turn t = ReduceAndLookUp(obj);
    const size_t count = std::min(obj.Vertices.size(), obj.Rotated.size());
    for (size_t i = 0; i < count; ++i)
        obj.Rotated[i] = Rotate(obj.Vertices[i], t);
}

void RotateNormals(Object3D& obj) {
    const Turn t = ReduceAndLookUp(obj);
    const size_t count = std::min(obj.Normals.size(), obj.EnvCoords.size());
    for (size_t i = 0; i < count; ++i) {
        const VertexRec r = Rotate(obj.Normals[i], t);
        obj.EnvCoords[i] =
            VertexRec{static_cast<int16_t>(r.X + 160), static_cast<int16_t>(r.Y + 100), r.Z};
    }
}

} // namespace Reference
