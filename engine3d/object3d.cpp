// 3D objects: loading them from their files for drawing, and releasing the arrays again.
#include "engine3d/object3d.h"

#include <algorithm>
#include <new>

#include "base/run_error.h"
#include "engine3d/normals.h"
#include "engine3d/transform.h"

namespace {

// The file's counts and arrays, in the record.
void TakeObjectFile(Object3D& obj, ObjectFileData file) {
    obj.LastVertex = file.LastVertex;
    obj.IndexCount = file.IndexCount;
    obj.Vertices = std::move(file.Vertices);
    obj.Faces = std::move(file.Faces);
}

// Creates the three working arrays, turns the vertices at angle 0 and computes the normals.
void PrepareObject(Object3D& obj) {
    obj.AngleX = 0;
    obj.AngleY = 0;
    obj.AngleZ = 0;
    const size_t count = obj.Vertices.size();
    try {
        obj.Rotated.assign(count, VertexRec{});
        obj.Normals.assign(count, VertexRec{});
        obj.EnvCoords.assign(count, VertexRec{});
    } catch (const std::bad_alloc&) {
        FailRun(OutOfMemory, "LoadObject", obj.FileName + ": out of memory");
    }
    RotateVertices(obj);
    ComputeVertexNormals(obj);
}

} // namespace

void ReadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes) {
    TakeObjectFile(obj, ParseObjectFile(bytes, obj.FileName, obj.Scale));
}

void LoadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes) {
    ReadObjectBytes(obj, bytes);
    PrepareObject(obj);
}

void LoadObject(Object3D& obj) {
    TakeObjectFile(obj, ReadObjectFile(obj.FileName, obj.Scale));
    PrepareObject(obj);
}

void LoadObject(Object3D& obj, const std::string& fileName, uint16_t scale) {
    obj.FileName = fileName;
    obj.Scale = scale;
    LoadObject(obj);
}

void FreeObject(Object3D& obj) {
    obj.Vertices = {};
    obj.Faces = {};
    obj.Normals = {};
    obj.EnvCoords = {};
    obj.Rotated = {};
}
