// 3D objects: the object record, its element types and the .o3d object file.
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

// A loaded 3D object. Callers set FileName and Scale before LoadObject, then every frame the
// angles and the centre before DrawObject.
struct Object3D {
    int16_t LastVertex = 0; // index of the last vertex: LastVertex + 1 vertices, 0..10919
    int16_t IndexCount = 0; // face-index words in the file, three per face
    std::string FileName;   // object file name, looked up in the data directory
    int16_t AngleX = 0;     // rotation about x in 1/100 radian (628 to a turn)
    int16_t AngleY = 0;     // rotation about y, same units
    int16_t AngleZ = 0;     // rotation about z, same units
    int16_t CentreX = 0;    // screen column added to every rotated x
    int16_t CentreY = 0;    // screen row added to every rotated y
    uint16_t Scale = 256;   // load-time scale of file coordinates in 1/256 (256 keeps them)

    std::vector<VertexRec> Vertices;  // LastVertex + 1 positions after scaling
    std::vector<FaceRec> Faces;       // IndexCount div 3 faces, as in the file
    std::vector<VertexRec> Rotated;   // positions under the current angles
    std::vector<VertexRec> Normals;   // vertex normals in object space
    std::vector<VertexRec> EnvCoords; // rotated normals plus (160, 100, 0)
};

// Largest LastVertex and face count an object may have: each array fits one 64 KiB block.
inline constexpr int MaxLastVertex = 10919;
inline constexpr int MaxFaceCount = 10919;

// The number of faces of a loaded object: IndexCount div 3.
inline int FaceCount(const Object3D& obj) {
    return obj.IndexCount / 3;
}

// Fills LastVertex, IndexCount, Vertices and Faces from the bytes of an object file, scaling
// every coordinate w to ((w * Scale) mod 65536, as signed) >> 8. Bytes past the end of the
// data read as 0, so a file cut short loads with the missing words 0. A negative or oversized
// count, or a face index above LastVertex, ends the show with run-time error 100 and a line
// naming FileName; the record is then left unchanged.
void ReadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes);

// The bytes a file of Obj's counts holds: the counts, the vertices and the faces read.
size_t ObjectFileBytes(const Object3D& obj);

// Reads the data file FileName (looked up in the data directory) and fills the record as
// ReadObjectBytes does. A missing file ends the show with run-time error 2, one that cannot be
// opened with 5, a failed read with 100, before any array exists. A file cut short loads, and
// a line on standard error names it and says that its missing data reads as 0.
void ReadObjectFile(Object3D& obj);

// Reads data file Name as ReadObjectFile would, with its errors, and keeps nothing (nothing
// is told about a file cut short: that is said when it is loaded).
void CheckObjectFile(const std::string& name);

// Loads an object for drawing from the bytes of an object file: reads it as ReadObjectBytes,
// sets the three angles to 0, creates Rotated, Normals and EnvCoords, turns the vertices at
// angle 0 and computes the vertex normals. The object tables must be built.
void LoadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes);

// Loads the object file FileName for drawing, as LoadObjectBytes (errors as ReadObjectFile).
void LoadObject(Object3D& obj);

// Releases the five arrays; the other fields keep their values and the record may be loaded
// again.
void FreeObject(Object3D& obj);
