// Reading the .o3d object file.
#include "assets/object_file.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/data_files.h"
#include "base/run_error.h"
#include "platform/platform.h"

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

[[noreturn]] void FailMalformed(const std::string& fileName, const std::string& reason) {
    FailRun(DiskReadError, "LoadObject", fileName + ": " + reason);
}

} // namespace

int16_t ScaleCoordinate(uint16_t word, uint16_t scale) {
    const auto product = static_cast<uint16_t>(static_cast<uint32_t>(word) * scale);
    return static_cast<int16_t>(static_cast<int16_t>(product) >> 8);
}

ObjectFileData ParseObjectFile(std::span<const uint8_t> bytes, const std::string& fileName,
                               uint16_t scale) {
    // A file without its two counts holds no object at all (later words missing read as 0).
    if (bytes.size() < 4)
        FailMalformed(fileName, "file is " + std::to_string(bytes.size()) +
                                    " bytes, shorter than its two 16-bit counts");
    WordReader reader(bytes);
    const auto lastVertex = static_cast<int16_t>(reader.Next());
    const auto indexCount = static_cast<int16_t>(reader.Next());
    // Departure: every count is checked before an array is made, so that the arrays fit their
    // 64 KiB blocks and every face index stays inside the vertex arrays.
    if (lastVertex < 0)
        FailMalformed(fileName, "negative last vertex " + std::to_string(lastVertex));
    if (lastVertex > MaxLastVertex)
        FailMalformed(fileName, "last vertex " + std::to_string(lastVertex) + " above " +
                                    std::to_string(MaxLastVertex));
    if (indexCount < 0)
        FailMalformed(fileName, "negative face index count " + std::to_string(indexCount));
    const int faceCount = indexCount / 3;
    if (faceCount > MaxFaceCount)
        FailMalformed(fileName, std::to_string(faceCount) + " faces, more than " +
                                    std::to_string(MaxFaceCount));

    std::vector<VertexRec> vertices;
    std::vector<FaceRec> faces;
    try {
        vertices.resize(static_cast<size_t>(lastVertex) + 1);
        faces.resize(static_cast<size_t>(faceCount));
    } catch (const std::bad_alloc&) {
        FailRun(OutOfMemory, "LoadObject", fileName + ": out of memory");
    }
    for (VertexRec& v : vertices) {
        v.X = ScaleCoordinate(reader.Next(), scale);
        v.Y = ScaleCoordinate(reader.Next(), scale);
        v.Z = ScaleCoordinate(reader.Next(), scale);
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        FaceRec& f = faces[i];
        f.A = reader.Next();
        f.B = reader.Next();
        f.C = reader.Next();
        const uint16_t largest = std::max({f.A, f.B, f.C});
        // Every later pass indexes the vertex arrays with these without a check.
        if (largest > lastVertex)
            FailMalformed(fileName, "face " + std::to_string(i) + " uses vertex " +
                                        std::to_string(largest) + " but the last vertex is " +
                                        std::to_string(lastVertex));
    }
    return {lastVertex, indexCount, std::move(vertices), std::move(faces)};
}

size_t ObjectFileBytes(const ObjectFileData& file) {
    return 4 + 6 * (static_cast<size_t>(file.LastVertex) + 1) + 6 * file.Faces.size();
}

ObjectFileData ReadObjectFile(const std::string& fileName, uint16_t scale) {
    GiveTurn();
    // Departure: the file is opened for reading only, so a read-only file loads too.
    const std::vector<uint8_t> bytes = ReadDataFile(fileName, "LoadObject", ObjectFileLimit);
    ObjectFileData file = ParseObjectFile(bytes, fileName, scale);
    // The object loads all the same, as it always did; the terminal says what it lacks.
    if (bytes.size() < ObjectFileBytes(file))
        std::fprintf(stderr,
                     "trox: %s is cut short: %zu of %zu bytes; the missing data reads as 0\n",
                     fileName.c_str(), bytes.size(), ObjectFileBytes(file));
    GiveTurn();
    return file;
}

void CheckObjectFile(const std::string& fileName) {
    ParseObjectFile(ReadDataFile(fileName, "LoadObject", ObjectFileLimit), fileName, 256);
}
