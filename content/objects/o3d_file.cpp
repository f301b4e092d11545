// Writing and reading the object file (.o3d).
#include "content/objects/o3d_file.h"

#include <cmath>
#include <stdexcept>

#include "assets/object_file.h"

namespace content {

// Each coordinate becomes round(v × 256 / Scale), and any result outside the signed 16-bit range
// throws; with Scale 466, v = 100 gives 25600 / 466 ≈ 54.94, stored as 55. Face indices are cast
// to 16 bits here; EncodeObject checks them against the vertex count.
ObjectFile QuantiseMesh(const Mesh& mesh, int scale) {
    ObjectFile object;
    for (Vec3 v : mesh.Vertices) {
        std::array<int16_t, 3> raw{};
        const double coords[3] = {v.X, v.Y, v.Z};
        for (size_t c = 0; c < 3; ++c) {
            const long value = std::lround(coords[c] * 256.0 / scale);
            if (value < -32768 || value > 32767) throw std::runtime_error("coordinate too large");
            raw[c] = static_cast<int16_t>(value);
        }
        object.Vertices.push_back(raw);
    }
    for (const Face& f : mesh.Faces)
        object.Faces.push_back({static_cast<uint16_t>(f[0]), static_cast<uint16_t>(f[1]),
                                static_cast<uint16_t>(f[2])});
    return object;
}

int LoadedCoordinate(int raw, int scale) {
    // Both arguments go to ScaleCoordinate as 16-bit words, so a negative raw value passes as its
    // two's-complement pattern (-1 becomes 65535).
    return ScaleCoordinate(static_cast<uint16_t>(raw), static_cast<uint16_t>(scale));
}

Vec3 SnapToUnits(Vec3 p, double unit) {
    // The load scale is Unit × 256 rounded, and each coordinate is rounded to a whole number of
    // units first; with Unit 2, 5.3 becomes raw 3 at scale 512.
    const int scale = static_cast<int>(std::lround(unit * 256));
    auto loaded = [&](double v) {
        return double(LoadedCoordinate(static_cast<int>(std::lround(v / unit)), scale));
    };
    return {loaded(p.X), loaded(p.Y), loaded(p.Z)};
}

std::vector<std::array<int, 3>> LoadedVertices(const ObjectFile& object, int scale) {
    std::vector<std::array<int, 3>> loaded;
    // Output order matches object.Vertices, so face indices still refer to the same points.
    for (const auto& v : object.Vertices)
        loaded.push_back({LoadedCoordinate(v[0], scale), LoadedCoordinate(v[1], scale),
                          LoadedCoordinate(v[2], scale)});
    return loaded;
}

namespace {
// Little-endian, low byte first; negative values wrap to 16 bits, so -2 is written as FE FF.
void PutWord(std::vector<uint8_t>& bytes, int value) {
    const auto word = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
}
} // namespace

std::vector<uint8_t> EncodeObject(const ObjectFile& object) {
    // With these limits both header words stay below 32768, so DecodeObject, which reads them as
    // signed, sees them as non-negative; an empty vertex list would store -1.
    if (object.Vertices.empty() || object.Vertices.size() > 10920 || object.Faces.size() > 3639)
        throw std::runtime_error("vertex or face count out of range");
    std::vector<uint8_t> bytes;
    // The header is the last vertex index, then the index count (three per face), followed by 6
    // bytes per vertex and 6 per face.
    PutWord(bytes, static_cast<int>(object.Vertices.size()) - 1);
    PutWord(bytes, static_cast<int>(object.Faces.size() * 3));
    for (const auto& v : object.Vertices)
        for (int16_t c : v)
            PutWord(bytes, c);
    for (const auto& f : object.Faces)
        for (uint16_t i : f) {
            // With 4 vertices only indices 0 to 3 pass.
            if (i >= object.Vertices.size()) throw std::runtime_error("face index out of range");
            PutWord(bytes, i);
        }
    return bytes;
}

ObjectFile DecodeObject(const std::vector<uint8_t>& bytes) {
    auto word = [&](size_t offset) {
        // Every read is bounds-checked, so a truncated file throws partway through; bytes after
        // the last face are ignored.
        if (offset + 2 > bytes.size()) throw std::runtime_error("object file cut short");
        return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
    };
    // The counts are read as signed, so a word of 0x8000 or more counts as negative and is
    // rejected.
    const int lastVertex = static_cast<int16_t>(word(0));
    const int indexCount = static_cast<int16_t>(word(2));
    if (lastVertex < 0 || indexCount < 0) throw std::runtime_error("negative count");
    ObjectFile object;
    size_t p = 4;
    for (int i = 0; i <= lastVertex; ++i, p += 6)
        object.Vertices.push_back({static_cast<int16_t>(word(p)), static_cast<int16_t>(word(p + 2)),
                                   static_cast<int16_t>(word(p + 4))});
    // The face count is the index count divided by 3, truncated (10 gives 3 faces); indices are
    // not checked against the vertex count here.
    for (int i = 0; i < indexCount / 3; ++i, p += 6)
        object.Faces.push_back({word(p), word(p + 2), word(p + 4)});
    return object;
}

} // namespace content
