// The buffered byte and word readers that the loaders read their files through, one small value
// at a time, and the little-endian field reads of in-memory files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A file the readers take their blocks from: a file's bytes held in memory, or an open stream.
// Either way a block read stops at the end of the file, never past it.
struct ReaderFile {
    std::string Name;               // the file's name, for error lines
    const uint8_t* Bytes = nullptr; // in memory: the file's bytes (not owned)
    std::FILE* Stream = nullptr;    // or an open stream (not owned: the caller closes it)
    uint64_t Size = 0;              // size of the file in bytes
    uint64_t Position = 0;          // offset of the next byte a block read takes, 0..Size
};

// A reader file over Size bytes in memory, positioned at offset 0.
ReaderFile MemoryFile(std::string name, const uint8_t* bytes, size_t size);
// A reader file over an open stream, positioned at offset 0; its size is measured here.
// A stream that cannot be measured ends the show with run-time error 100 at Where.
ReaderFile StreamFile(std::string name, std::FILE* stream, const std::string& where);

// Reads up to Count bytes from the file's position into Dest and returns how many were read
// (fewer only at the end of the file). A failing stream read ends the show with run-time error
// 100 at Where.
size_t ReadBlock(ReaderFile& file, uint8_t* dest, size_t count, const std::string& where);
// Moves the file's position to Offset (at most Size).
void SeekFile(ReaderFile& file, uint64_t offset, const std::string& where);

// Bytes in a block of either reader.
inline constexpr uint16_t ReaderBlockBytes = 1024;
// Words in a block of the word reader.
inline constexpr uint16_t ReaderBlockWords = ReaderBlockBytes / 2;

// The current block of the byte reader.
extern std::array<uint8_t, ReaderBlockBytes> ByteBuffer;
// The current block of the word reader: 512 little-endian 16-bit words.
extern std::array<uint8_t, ReaderBlockBytes> WordBuffer;
// The index of the next unread element of the current block, shared by both readers: counted in
// bytes by ReadByte (block used up at 1024) and in words by ReadWord (used up at 512). Set it to
// 1024 before reading a file with ReadByte, or to 512 before reading one with ReadWord.
extern uint16_t ReadPos;

// The next byte of File. When the block is used up, the next 1024 bytes of the file are read
// into ByteBuffer first; a shorter block at the end of the file is accepted, and reads past the
// end of the file give what the buffer still holds from before.
uint8_t ReadByte(ReaderFile& file);
// The next two bytes of File as a little-endian word, through WordBuffer in the same way.
uint16_t ReadWord(ReaderFile& file);

// The little-endian 16-bit value of the two bytes at Bytes.
inline uint16_t Le16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
