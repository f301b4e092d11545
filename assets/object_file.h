// The .o3d object file: two 16-bit counts (the last vertex's index and the number of face-index
// words), then x, y, z of every vertex and three vertex indices of every face, all words
// little-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A point or a vector of signed 16-bit components. Vertex positions are in scaled object units
// (within 90 of the origin for the arithmetic to stay exact); normals lie within about -58..58;
// environment coordinates are a rotated normal plus (160, 100).
struct VertexRec {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
};

// A triangle: three 0-based vertex indices. It faces the viewer when A, B, C run clockwise on
// the screen (y downwards).
struct FaceRec {
    uint16_t A = 0;
    uint16_t B = 0;
    uint16_t C = 0;
};

// Largest LastVertex and face count an object may have: each array fits one 64 KiB block.
inline constexpr int MaxLastVertex = 10919;
inline constexpr int MaxFaceCount = 10919;

// A file word W as a coordinate at load-time scale Scale (1/256): (W x Scale) modulo 65536
// as a signed number, shifted right arithmetically by 8 bits (divided by 256 rounding down).
int16_t ScaleCoordinate(uint16_t word, uint16_t scale);

// What an object file holds, its coordinates scaled.
struct ObjectFileData {
    int16_t LastVertex = 0; // index of the last vertex: LastVertex + 1 vertices
    int16_t IndexCount = 0; // face-index words, three per face
    std::vector<VertexRec> Vertices;
    std::vector<FaceRec> Faces; // IndexCount div 3
};

// Reads the bytes of an object file, scaling every coordinate w to ((w * Scale) mod 65536, as
// signed) >> 8. Bytes past the end of the data read as 0, so a file cut short loads with the
// missing words 0. A negative or oversized count, or a face index above LastVertex, ends the
// show with run-time error 100 and a line naming FileName.
ObjectFileData ParseObjectFile(std::span<const uint8_t> bytes, const std::string& fileName,
                               uint16_t scale);

// Reads the data file FileName (looked up in the data directory) as ParseObjectFile does. A
// missing file ends the show with run-time error 2, one that cannot be opened with 5, a failed
// read with 100, before any array exists.
ObjectFileData ReadObjectFile(const std::string& fileName, uint16_t scale);
