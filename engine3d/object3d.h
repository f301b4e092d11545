// 3D objects: the object record, loaded from its .o3d file and prepared for drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/object_file.h"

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

// The number of faces of a loaded object: IndexCount div 3.
inline int FaceCount(const Object3D& obj) {
    return obj.IndexCount / 3;
}

// Fills LastVertex, IndexCount, Vertices and Faces from the bytes of an object file as
// ParseObjectFile reads them, at the record's Scale; errors name FileName, and the record is
// then left unchanged.
void ReadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes);

// Loads an object for drawing from the bytes of an object file: reads it as ReadObjectBytes,
// sets the three angles to 0, creates Rotated, Normals and EnvCoords, turns the vertices at
// angle 0 and computes the vertex normals. The object tables must be built.
void LoadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes);

// Loads the object file FileName (looked up in the data directory) for drawing, as
// LoadObjectBytes; errors as ReadObjectFile.
void LoadObject(Object3D& obj);

// Sets FileName and Scale, then loads the object as LoadObject.
void LoadObject(Object3D& obj, const std::string& fileName, uint16_t scale);

// Releases the five arrays; the other fields keep their values and the record may be loaded
// again.
void FreeObject(Object3D& obj);
