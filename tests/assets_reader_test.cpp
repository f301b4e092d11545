// The buffered byte and word readers, and data files read by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "assets/byte_reader.h"
#include "assets_fixtures.h"
#include "base/data_files.h"

namespace {

// Makes a repeatable byte pattern that differs with the seed. The i / 7 term keeps it from
// repeating every 256 bytes. With seed 3, byte 0 is 3 and byte 7 is 7*31 + 3 + 1 = 221.
std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 31 + seed + i / 7) & 0xFF);
    return bytes;
}

// A scratch data directory for one test; DataDirectory points at it while the test runs.
struct ScratchDataDirectory {
    std::filesystem::path Dir;
    // Holds the value DataDirectory had before the constructor body points it at Dir.
    std::filesystem::path Saved = DataDirectory;
    ScratchDataDirectory() {
        // The random seed and the test's name keep scratch folders of different tests and runs
        // apart.
        Dir = std::filesystem::temp_directory_path() /
              ("trox_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
        DataDirectory = Dir;
    }
    // Runs even when an ASSERT leaves the test early, so the next test sees the old DataDirectory
    // and no leftover folder.
    ~ScratchDataDirectory() {
        DataDirectory = Saved;
        std::filesystem::remove_all(Dir);
    }
    // Writes the bytes raw, so an empty vector leaves an empty file behind.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(Dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

TEST(ByteReader, ReadsAFileAcrossBlocksAndKeepsTheOldBlockPastTheEnd) {
    const std::vector<uint8_t> bytes = Pattern(1500, 3);
    ReaderFile file = MemoryFile("a.bin", bytes.data(), bytes.size());
    // A ReadPos of 1024 marks the buffer as used up, so the first read fetches a fresh block.
    ReadPos = 1024;
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_EQ(ReadByte(file), bytes[i]) << i;
    EXPECT_EQ(ReadPos, 1024);
    EXPECT_EQ(file.Position, 1024u); // the second block is not fetched before read 1025
    for (size_t i = 1024; i < 1500; ++i)
        ASSERT_EQ(ReadByte(file), bytes[i]) << i;
    EXPECT_EQ(file.Position, 1500u);
    // Past the end the buffer still holds the tail of the first block.
    EXPECT_EQ(ReadByte(file), bytes[476]);
    EXPECT_EQ(ReadByte(file), bytes[477]);
}

TEST(ByteReader, AStreamGivesTheSameBytesAsMemory) {
    const std::vector<uint8_t> bytes = Pattern(3000, 9);
    // fwrite leaves the stream at its end; the loop still expects the reads to begin at byte 0.
    // The 3000 bytes span blocks of 1024, 1024 and 952.
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    ReaderFile file = StreamFile("s.bin", stream, "test");
    EXPECT_EQ(file.Size, 3000u);
    ReadPos = 1024;
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(ReadByte(file), bytes[i]) << i;
    std::fclose(stream);
}

TEST(ByteReader, SettingReadPosStartsTheNextFileAtItsFirstByte) {
    const std::vector<uint8_t> first = Pattern(2000, 1), second = Pattern(100, 77);
    ReaderFile a = MemoryFile("a", first.data(), first.size());
    ReadPos = 1024;
    // After 1100 reads the buffer is 76 bytes into the second block of a, so b starts at its own
    // first byte only because ReadPos is set to 1024 again before it.
    for (int i = 0; i < 1100; ++i)
        ReadByte(a);
    ReaderFile b = MemoryFile("b", second.data(), second.size());
    ReadPos = 1024;
    for (size_t i = 0; i < second.size(); ++i)
        ASSERT_EQ(ReadByte(b), second[i]) << i;
}

TEST(WordReader, ReadsLittleEndianWordsAcrossBlocks) {
    const std::vector<uint8_t> four = {0x01, 0x02, 0x03, 0x04};
    ReaderFile small = MemoryFile("w", four.data(), four.size());
    // For words the used-up mark is 512, the number of words a block holds.
    ReadPos = 512;
    // Bytes 0x01 and 0x02 come back low byte first as 0x0201.
    EXPECT_EQ(ReadWord(small), 0x0201);
    EXPECT_EQ(ReadWord(small), 0x0403);

    const std::vector<uint8_t> bytes = Pattern(1030, 5);
    ReaderFile file = MemoryFile("w2", bytes.data(), bytes.size());
    ReadPos = 512;
    // 1030 bytes make 515 words: 512 from the first block and 3 from the second.
    for (size_t i = 0; i < 515; ++i)
        ASSERT_EQ(ReadWord(file), bytes[2 * i] | (bytes[2 * i + 1] << 8)) << i;
}

TEST(WordReader, ACounterLeftPastTheWordBlockStartsANewBlock) {
    // Right after byte reading ReadPos may be up to 1024; a word read then takes a fresh block
    // instead of reading beyond the 512 words of WordBuffer.
    const std::vector<uint8_t> bytes = Pattern(64, 8);
    ReaderFile file = MemoryFile("w", bytes.data(), bytes.size());
    ReadPos = 700;
    EXPECT_EQ(ReadWord(file), bytes[0] | (bytes[1] << 8));
    // One word taken from the fresh block leaves the counter at 1.
    EXPECT_EQ(ReadPos, 1);
}

TEST(DataFiles, ReadsAFileByNameFromTheDataDirectory) {
    ScratchDataDirectory scratch;
    const std::vector<uint8_t> bytes = Pattern(40000, 2);
    scratch.Write("stone2.pcx", bytes);
    EXPECT_EQ(DataFilePath("stone2.pcx"), scratch.Dir / "stone2.pcx");
    EXPECT_EQ(ReadDataFile("stone2.pcx", "LoadPicture", PictureFileLimit), bytes);
    // Only the first 14 bytes come back, even though the file holds 40000.
    EXPECT_EQ(ReadDataFileStart("stone2.pcx", "LoadPicture", 14),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14));
    scratch.Write("empty.fnt", {});
    // An empty file is read as an empty vector, not as an error.
    EXPECT_TRUE(ReadDataFile("empty.fnt", "LoadFont", FontFileLimit).empty());
}

TEST(DataFiles, AMissingFileEndsTheShowWithError2NamingTheFile) {
    ScratchDataDirectory scratch;
    const RunError error =
        fixtures::RunErrorOf([] { ReadDataFile("qim.fnt", "LoadFont", FontFileLimit); });
    EXPECT_EQ(error.Code, 2);
    EXPECT_EQ(error.Where, "LoadFont");
    EXPECT_EQ(error.Detail, "qim.fnt: file not found");
    // OpenDataFile reports the same code 2 through its result, with a null File, instead of ending
    // the show.
    const OpenedFile opened = OpenDataFile("qim.fnt", FontFileLimit);
    EXPECT_EQ(opened.File, nullptr);
    EXPECT_EQ(opened.Code, 2);
}

// Only regular files no larger than their format allows are read: an endless device, a pipe
// that no one writes, a huge sparse file or a directory is refused at once, naming the file.
TEST(DataFiles, OnlyRegularFilesWithinTheirLimitAreRead) {
    namespace fs = std::filesystem;
    // Code is the expected error code, and Reason is a phrase the error detail must contain.
    struct Case {
        const char* Kind;
        void (*Make)(const fs::path& path);
        int Code;
        const char* Reason;
    };
    const Case cases[] = {
        {"endless", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 5,
         "is not a regular file"},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 5,
         "is not a regular file"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, 5, "is a directory"},
        {"huge",
         [](const fs::path& p) {
             // Creates the file empty first, so that resize_file can extend it without writing any
             // data.
             std::ofstream(p).close();
             fs::resize_file(p, uintmax_t{1} << 34); // sparse: 16 GiB that take no room
         },
         100, "more than the 65535 its format can hold"},
        {"one byte too many",
         [](const fs::path& p) { std::ofstream(p) << std::string(PictureFileLimit + 1, 'x'); }, 100,
         "more than the 65535"},
    };
    // Each case builds its own scratch directory, which is removed when the iteration ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ScratchDataDirectory scratch;
        c.Make(scratch.Dir / "stone2.pcx");
        const RunError error = fixtures::RunErrorOf(
            [] { ReadDataFile("stone2.pcx", "LoadPicture", PictureFileLimit); });
        EXPECT_EQ(error.Code, c.Code);
        // rfind from position 0 checks that the detail begins with the file's name.
        EXPECT_EQ(error.Detail.rfind("stone2.pcx: ", 0), 0u) << error.Detail;
        EXPECT_NE(error.Detail.find(c.Reason), std::string::npos) << error.Detail;
        // The start of a file is read the same way, whatever follows it.
        EXPECT_EQ(fixtures::RunErrorOf([] { ReadDataFileStart("stone2.pcx", "x", 14); }).Code,
                  c.Code == 100 ? 0 : c.Code);
    }
    // A file of exactly the limit is still read in full, which shows the limit is inclusive.
    ScratchDataDirectory scratch;
    scratch.Write("stone2.pcx", Pattern(PictureFileLimit, 5));
    EXPECT_EQ(ReadDataFile("stone2.pcx", "LoadPicture", PictureFileLimit).size(), PictureFileLimit);
}
