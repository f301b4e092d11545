// The object file (.o3d): signed 16-bit vertices and triangles of vertex indices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/objects/mesh.h"

namespace content {

// An object as stored: raw file coordinates and 0-based vertex index triples.
struct ObjectFile {
    std::vector<std::array<int16_t, 3>> Vertices;
    std::vector<std::array<uint16_t, 3>> Faces;
};

// Rounds a mesh given in screen pixels (the units after loading) to raw file coordinates for
// the load-time Scale (1/256 units): raw = round(v x 256 / Scale).
ObjectFile QuantiseMesh(const Mesh& mesh, int scale);
// A raw coordinate as the show loads it: (Raw x Scale) as a signed 16-bit number, >> 8.
int LoadedCoordinate(int raw, int scale);
// Where point P (in pixels) lies once stored in units of Unit pixels (the load-time scale
// Unit x 256) and loaded.
Vec3 SnapToUnits(Vec3 p, double unit);
// The loaded positions of every vertex, in pixels.
std::vector<std::array<int, 3>> LoadedVertices(const ObjectFile& object, int scale);

// Encodes Object as .o3d bytes; throws std::runtime_error if it has no vertex or too many.
std::vector<uint8_t> EncodeObject(const ObjectFile& object);
// Decodes .o3d bytes; throws std::runtime_error when the file is shorter than its header says.
ObjectFile DecodeObject(const std::vector<uint8_t>& bytes);

} // namespace content
