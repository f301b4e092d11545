// Face normals and per-vertex normals.
#include "engine3d/normals.h"

#include <cmath>

#include "base/tables.h"

namespace {
int16_t Sub16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a - b);
}
int16_t Mul16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a * b);
}
} // namespace

void FaceNormal(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2, int16_t x3,
                int16_t y3, int16_t z3, int16_t& nx, int16_t& ny, int16_t& nz) {
    const int16_t dx2 = Sub16(x1, x2), dy2 = Sub16(y1, y2), dz2 = Sub16(z1, z2);
    const int16_t dx3 = Sub16(x1, x3), dy3 = Sub16(y1, y3), dz3 = Sub16(z1, z3);
    // The cross product keeps 16 bits, as faces of the engine's size never need more.
    const int32_t a = Sub16(Mul16(dy2, dz3), Mul16(dz2, dy3));
    const int32_t b = Sub16(Mul16(dz2, dx3), Mul16(dx2, dz3));
    const int32_t c = Sub16(Mul16(dx2, dy3), Mul16(dy2, dx3));
    // The squared length fits 32 bits for such faces. Departure: it is summed in 64 bits, so
    // that a face beyond the size limit cannot wrap it negative and leave no root; the lowest
    // bit set keeps it from being 0.
    const int64_t squared = (int64_t{a} * a + int64_t{b} * b + int64_t{c} * c) | 1;
    const auto root = static_cast<int32_t>(RoundHalfAway(std::sqrt(static_cast<double>(squared))));
    nx = static_cast<int16_t>(a * 32 / root);
    ny = static_cast<int16_t>(b * 32 / root);
    nz = static_cast<int16_t>(c * 32 / root);
}

void GetRotatedVertex(const Object3D& obj, int vertex, int16_t& x, int16_t& y, int16_t& z) {
    const VertexRec& v = obj.Rotated[static_cast<size_t>(vertex)];
    x = v.X;
    y = v.Y;
    z = v.Z;
}

void ComputeVertexNormals(Object3D& obj) {
    const size_t vertexCount = obj.Rotated.size();
    obj.Normals.resize(vertexCount);
    struct Sum {
        int32_t X = 0, Y = 0, Z = 0;
        uint8_t Count = 0; // 8 bits: a vertex belongs to at most 255 faces
    };
    std::vector<Sum> sums(vertexCount);
    // One pass over the faces adds each face normal to each distinct vertex of the face; the
    // integer sums are the same as visiting every vertex's faces in turn.
    for (const FaceRec& f : obj.Faces) {
        int16_t x1, y1, z1, x2, y2, z2, x3, y3, z3, nx, ny, nz;
        GetRotatedVertex(obj, f.A, x1, y1, z1);
        GetRotatedVertex(obj, f.B, x2, y2, z2);
        GetRotatedVertex(obj, f.C, x3, y3, z3);
        FaceNormal(x1, y1, z1, x2, y2, z2, x3, y3, z3, nx, ny, nz);
        const uint16_t corners[3] = {f.A, f.B, f.C};
        for (int k = 0; k < 3; ++k) {
            // A face that lists a vertex twice counts once for it.
            if ((k >= 1 && corners[k] == corners[0]) || (k == 2 && corners[2] == corners[1]))
                continue;
            Sum& s = sums[corners[k]];
            s.X += nx;
            s.Y += ny;
            s.Z += nz;
            ++s.Count;
        }
    }
    for (size_t i = 0; i < vertexCount; ++i) {
        const Sum& s = sums[i];
        const double count = s.Count == 0 ? 1.0 : s.Count;
        // Rounded to a whole number and kept to 16 bits, as the record stores it.
        const auto scaled = [count](int32_t sum) {
            return static_cast<int16_t>(RoundHalfAway(sum * 1.8 / count));
        };
        obj.Normals[i] = VertexRec{scaled(s.X), scaled(s.Y), scaled(s.Z)};
    }
}
