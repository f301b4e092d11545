// The buffered byte and word readers.
#include "assets/byte_reader.h"

#include <cstring>

#include "base/run_error.h"

std::array<uint8_t, ReaderBlockBytes> ByteBuffer{};
std::array<uint8_t, ReaderBlockBytes> WordBuffer{};
uint16_t ReadPos = ReaderBlockBytes;

ReaderFile MemoryFile(std::string name, const uint8_t* bytes, size_t size) {
    ReaderFile file;
    file.Name = std::move(name);
    file.Bytes = bytes;
    file.Size = size;
    return file;
}

ReaderFile StreamFile(std::string name, std::FILE* stream, const std::string& where) {
    ReaderFile file;
    file.Name = std::move(name);
    file.Stream = stream;
    if (std::fseek(stream, 0, SEEK_END) != 0)
        FailRun(DiskReadError, where, file.Name + ": cannot find the file's size");
    const long size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0)
        FailRun(DiskReadError, where, file.Name + ": cannot find the file's size");
    file.Size = static_cast<uint64_t>(size);
    return file;
}

size_t ReadBlock(ReaderFile& file, uint8_t* dest, size_t count, const std::string& where) {
    const uint64_t left = file.Size - file.Position;
    if (count > left) count = static_cast<size_t>(left);
    size_t got = count;
    if (file.Stream != nullptr) {
        got = std::fread(dest, 1, count, file.Stream);
        if (std::ferror(file.Stream) != 0)
            FailRun(DiskReadError, where, file.Name + ": read error");
    } else if (count > 0) {
        std::memcpy(dest, file.Bytes + file.Position, count);
    }
    file.Position += got;
    return got;
}

void SeekFile(ReaderFile& file, uint64_t offset, const std::string& where) {
    if (offset > file.Size) offset = file.Size;
    if (file.Stream != nullptr && std::fseek(file.Stream, static_cast<long>(offset), SEEK_SET) != 0)
        FailRun(DiskReadError, where, file.Name + ": seek error");
    file.Position = offset;
}

// The refill tests below take "at or past the end of the block", not only "at the end": a
// counter left beyond the block (word reading right after byte reading) then starts a new
// block instead of reading past the buffer.

uint8_t ReadByte(ReaderFile& file) {
    if (ReadPos >= ReaderBlockBytes) {
        ReadBlock(file, ByteBuffer.data(), ReaderBlockBytes, "ReadByte");
        ReadPos = 0;
    }
    return ByteBuffer[ReadPos++];
}

uint16_t ReadWord(ReaderFile& file) {
    if (ReadPos >= ReaderBlockWords) {
        ReadBlock(file, WordBuffer.data(), ReaderBlockBytes, "ReadWord");
        ReadPos = 0;
    }
    const uint16_t value = Le16(WordBuffer.data() + 2 * ReadPos);
    ++ReadPos;
    return value;
}
