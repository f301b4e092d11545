// The .o3d object file: reading it into an Object3D and releasing the arrays again.
#include "engine3d/object3d.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "assets/data_files.h"
#include "base/run_error.h"
#include "engine3d/normals.h"
#include "engine3d/transform.h"

namespace {

// Little-endian words of the file. Departure: words past the end of the data read as 0 (a
// missing high byte alone as 0 too) rather than as stale buffer contents, so a file cut short
// loads the same way every time and never reads outside its bytes.
class WordReader {
  public:
    explicit WordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint16_t Next() {
        const uint16_t low = Byte(pos_);
        const uint16_t high = Byte(pos_ + 1);
        pos_ += 2;
        return static_cast<uint16_t>(low | (high << 8));
    }

  private:
    uint8_t Byte(size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

[[noreturn]] void FailMalformed(const Object3D& obj, const std::string& reason) {
    FailRun(DiskReadError, "LoadObject", obj.FileName + ": " + reason);
}

// A file word w as a coordinate: (w * Scale) modulo 65536 as a signed number, shifted right
// arithmetically by 8 bits (divided by 256 rounding down).
int16_t ScaleCoordinate(uint16_t word, uint16_t scale) {
    const auto product = static_cast<uint16_t>(static_cast<uint32_t>(word) * scale);
    return static_cast<int16_t>(static_cast<int16_t>(product) >> 8);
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
    // A file without its two counts holds no object at all (later words missing read as 0).
    if (bytes.size() < 4)
        FailMalformed(obj, "file is " + std::to_string(bytes.size()) +
                               " bytes, shorter than its two 16-bit counts");
    WordReader reader(bytes);
    const auto lastVertex = static_cast<int16_t>(reader.Next());
    const auto indexCount = static_cast<int16_t>(reader.Next());
    // Departure: every count is checked before an array is made, so that the arrays fit their
    // 64 KiB blocks and every face index stays inside the vertex arrays.
    if (lastVertex < 0) FailMalformed(obj, "negative last vertex " + std::to_string(lastVertex));
    if (lastVertex > MaxLastVertex)
        FailMalformed(obj, "last vertex " + std::to_string(lastVertex) + " above " +
                               std::to_string(MaxLastVertex));
    if (indexCount < 0)
        FailMalformed(obj, "negative face index count " + std::to_string(indexCount));
    const int faceCount = indexCount / 3;
    if (faceCount > MaxFaceCount)
        FailMalformed(obj, std::to_string(faceCount) + " faces, more than " +
                               std::to_string(MaxFaceCount));

    std::vector<VertexRec> vertices;
    std::vector<FaceRec> faces;
    try {
        vertices.resize(static_cast<size_t>(lastVertex) + 1);
        faces.resize(static_cast<size_t>(faceCount));
    } catch (const std::bad_alloc&) {
        FailRun(OutOfMemory, "LoadObject", obj.FileName + ": out of memory");
    }
    for (VertexRec& v : vertices) {
        v.X = ScaleCoordinate(reader.Next(), obj.Scale);
        v.Y = ScaleCoordinate(reader.Next(), obj.Scale);
        v.Z = ScaleCoordinate(reader.Next(), obj.Scale);
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        FaceRec& f = faces[i];
        f.A = reader.Next();
        f.B = reader.Next();
        f.C = reader.Next();
        const uint16_t largest = std::max({f.A, f.B, f.C});
        // Every later pass indexes the vertex arrays with these without a check.
        if (largest > lastVertex)
            FailMalformed(obj, "face " + std::to_string(i) + " uses vertex " +
                                   std::to_string(largest) + " but the last vertex is " +
                                   std::to_string(lastVertex));
    }
    obj.LastVertex = lastVertex;
    obj.IndexCount = indexCount;
    obj.Vertices = std::move(vertices);
    obj.Faces = std::move(faces);
}

size_t ObjectFileBytes(const Object3D& obj) {
    return 4 + 6 * (static_cast<size_t>(obj.LastVertex) + 1) +
           6 * static_cast<size_t>(FaceCount(obj));
}

void ReadObjectFile(Object3D& obj) {
    // Departure: the file is opened for reading only, so a read-only file loads too.
    const std::vector<uint8_t> bytes = ReadDataFile(obj.FileName, "LoadObject", ObjectFileLimit);
    ReadObjectBytes(obj, bytes);
    // The object loads all the same, as it always did; the terminal says what it lacks.
    if (bytes.size() < ObjectFileBytes(obj))
        std::fprintf(stderr,
                     "trox: %s is cut short: %zu of %zu bytes; the missing data reads as 0\n",
                     obj.FileName.c_str(), bytes.size(), ObjectFileBytes(obj));
}

void CheckObjectFile(const std::string& name) {
    Object3D scratch;
    scratch.FileName = name;
    ReadObjectBytes(scratch, ReadDataFile(name, "LoadObject", ObjectFileLimit));
}

void LoadObjectBytes(Object3D& obj, std::span<const uint8_t> bytes) {
    ReadObjectBytes(obj, bytes);
    PrepareObject(obj);
}

void LoadObject(Object3D& obj) {
    ReadObjectFile(obj);
    PrepareObject(obj);
}

void FreeObject(Object3D& obj) {
    obj.Vertices = {};
    obj.Faces = {};
    obj.Normals = {};
    obj.EnvCoords = {};
    obj.Rotated = {};
}
