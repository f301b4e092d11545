// The show on damaged data files and outputs that cannot be written: a clear message naming
// the file, the right exit code, and nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>

#include "base/data_files.h"
#include "program/data_check.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace {
namespace fs = std::filesystem;

// A copy of the default data set with one file damaged.
fs::path DamagedData(const std::string& name, const std::string& file,
                     const std::function<void(const fs::path&)>& damage) {
    // Each call gets its own folder by that name, and every file of the default set is copied in,
    // so a run differs from a good one only in the damaged file.
    const auto dir = FreshFolder(name);
    for (const auto& entry : fs::directory_iterator(DefaultShowData()))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    // The copy is removed before the damage is made because creating a link, a pipe or a folder
    // fails on a path that exists. A damage that does nothing therefore leaves the file missing.
    fs::remove(dir / file);
    damage(dir / file);
    return dir;
}

void CutTo(const fs::path& path, size_t size) {
    // The bytes come from the default set by file name, because DamagedData has already removed
    // the copy at Path.
    std::vector<uint8_t> bytes = ReadFile(DefaultShowData() / path.filename());
    // Taking the smaller size means a cut never grows a file: cutting a 1500-byte file to 2000
    // leaves all 1500 bytes.
    bytes.resize(std::min(size, bytes.size()));
    WriteFile(path, bytes);
}

uintmax_t FileSize(const fs::path& path) {
    // The error_code form does not throw. On failure, std::filesystem returns
    // static_cast<uintmax_t>(-1) instead.
    std::error_code ec;
    return fs::file_size(path, ec);
}
} // namespace

// Each case damages one file and expects the run to end with the given exit code. The first line
// must come from the loader that met the file, and the second must begin with the file's name and
// what is wrong with it.
TEST(HardInputs, DamagedDataFilesEndTheShowNamingTheFile) {
    struct Case {
        const char* Damage;
        const char* File;
        std::function<void(const fs::path&)> Make;
        int Exit;
        const char* FirstLine;
        const char* Detail;
    };
    // A link to /dev/zero would read without end, so the run must turn it away by its kind; the
    // expected detail calls it not a regular file.
    const auto endless = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
    // ASSERT_EQ inside a void lambda only returns from the lambda, so a failed mkfifo is recorded
    // and the case still runs.
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
    // One shifted left by 32 is 4294967296 bytes, the number the expected detail quotes.
    // resize_file extends the empty file without writing those bytes.
    const auto huge = [](const fs::path& p) {
        WriteFile(p, {});
        fs::resize_file(p, uintmax_t{1} << 32);
    };
    const Case cases[] = {
        {"endless", "doe.o3d", endless, 5, "Runtime error 5 at LoadObject.",
         "doe.o3d: is not a regular file"},
        {"fifo", "doe.o3d", fifo, 5, "Runtime error 5 at LoadObject.",
         "doe.o3d: is not a regular file"},
        {"directory", "mask.o3d", [](const fs::path& p) { fs::create_directory(p); }, 5,
         "Runtime error 5 at LoadObject.", "mask.o3d: is a directory"},
        {"huge", "doe.o3d", huge, 100, "Runtime error 100 at LoadObject.",
         "doe.o3d: file is 4294967296 bytes, more than the"},
        {"zero-length", "doe.o3d", [](const fs::path& p) { WriteFile(p, {}); }, 100,
         "Runtime error 100 at LoadObject.", "doe.o3d: file is 0 bytes, shorter than"},
        {"cut at the header", "mask.o3d", [](const fs::path& p) { CutTo(p, 3); }, 100,
         "Runtime error 100 at LoadObject.", "mask.o3d: file is 3 bytes"},
        {"cut in the data", "font4.fnt", [](const fs::path& p) { CutTo(p, 2000); }, 100,
         "Runtime error 100 at LoadFont.", "font4.fnt: "},
        {"cut in the data", "trox2.pcx", [](const fs::path& p) { CutTo(p, 30000); }, 100,
         "Runtime error 100 at LoadWidePicture.", "trox2.pcx: "},
        {"endless", "seele.s3m", endless, 1, "MIDAS Error: Unable to open file",
         "seele.s3m: is not a regular file"},
        {"fifo", "seele.s3m", fifo, 1, "MIDAS Error: Unable to open file",
         "seele.s3m: is not a regular file"},
        {"counts beyond the file", "seele.s3m",
         [](const fs::path& p) {
             // The good module is read whole, and only the two count bytes are raised. The header
             // still reads as S3M, so the case meets a claim the file cannot hold rather than a
             // missing header.
             std::vector<uint8_t> bytes = ReadFile(DefaultShowData() / "seele.s3m");
             bytes[0x24] = bytes[0x25] = 0xFF; // 65535 patterns
             WriteFile(p, bytes);
         },
         1, "MIDAS Error: Invalid module file", "seele.s3m: the header claims"},
        {"cut at the header", "seele.s3m", [](const fs::path& p) { CutTo(p, 40); }, 1,
         "MIDAS Error: Invalid module file", "seele.s3m: not an S3M module"},
    };
    for (const Case& c : cases) {
        // The trace names both the file and the damage, since the same file appears under several
        // damages.
        SCOPED_TRACE(std::string(c.File) + " " + c.Damage);
        const auto dir = DamagedData("damaged", c.File, c.Make);
        const ShowRun run = RunTroxProgram({"--data", dir.string(), "--offline"});
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Output;
        // Exactly two lines: the show's own, and the one naming the file.
        const size_t end = run.Output.find('\n');
        // An ASSERT here returns from the whole test body, so output with no newline at all skips
        // the remaining cases.
        ASSERT_NE(end, std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.substr(0, end), c.FirstLine) << run.Output;
        // Finding Detail from end + 1 exactly at end + 1 means the second line begins with it, not
        // merely contains it.
        EXPECT_EQ(run.Output.find(c.Detail, end + 1), end + 1) << run.Output;
        // Exactly two newlines in all means the output is the two lines and nothing follows the
        // second, such as a third message.
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 2) << run.Output;
    }
}

// A damaged file the show can play through must be reported once, as the output's first line. The
// run must still reach its farewell and exit 0.
TEST(HardInputs, FilesThatPlayDamagedSaySoInOneLine) {
    struct Case {
        const char* File;
        std::function<void(const fs::path&)> Make;
        const char* Until;
        const char* Line;
    };
    // The seele.s3m case cuts the module to two thirds of its own size. The def2.pcx cases leave
    // the picture missing or empty.
    const Case cases[] = {
        {"seele.s3m",
         [](const fs::path& p) { CutTo(p, FileSize(DefaultShowData() / "seele.s3m") * 2 / 3); },
         "opening.2", "trox: seele.s3m is cut short: "},
        {"mask.o3d", [](const fs::path& p) { CutTo(p, 3000); }, "opening.1",
         "trox: mask.o3d is cut short: 3000 of "},
        {"def2.pcx", [](const fs::path&) {}, "opening.1",
         "trox: def2.pcx: file not found; the picture stays black"},
        {"def2.pcx", [](const fs::path& p) { WriteFile(p, {}); }, "opening.1",
         "trox: def2.pcx: the file is empty; the picture stays black"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const auto dir = DamagedData("plays-damaged", c.File, c.Make);
        // --until ends each run after the named scene, so it plays only as far as the case needs.
        const ShowRun run =
            RunTroxProgram({"--data", dir.string(), "--offline", "--until", c.Until});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        // rfind from position 0 only matches at the start, so the line must open the output.
        EXPECT_EQ(run.Output.rfind(c.Line, 0), 0u) << run.Output;
        // Searching from position 1 skips the match at the start, so any second report of the same
        // line fails the case.
        EXPECT_EQ(run.Output.find(c.Line, 1), std::string::npos) << "said twice: " << run.Output;
        // The farewell text shows the show ran to its end despite the damage.
        EXPECT_NE(run.Output.find("Have a nice withdrawl..."), std::string::npos);
    }
}

// A recording of the whole show checks every data file before its first frame, each as its
// loader will: a file the show opens minutes in fails at once, and nothing is written. A
// stretch, and the live show, open each file when its scene comes.
TEST(HardInputs, ARecordingOfTheWholeShowMeetsADamagedFileBeforeItsFirstFrame) {
    struct Case {
        const char* File;
        std::function<void(const fs::path&)> Make;
        int Exit;
        const char* FirstLine;
        const char* Detail;
    };
    const Case cases[] = {
        {"fasttree.s3m", [](const fs::path& p) { CutTo(p, 40); }, 1,
         "MIDAS Error: Invalid module file", "fasttree.s3m: not an S3M module"},
        {"dragon5.pcx", [](const fs::path& p) { CutTo(p, 2000); }, 100,
         "Runtime error 100 at LoadVesaPicture.", "dragon5.pcx: "},
        {"qim.fnt", [](const fs::path& p) { CutTo(p, 1500); }, 100,
         "Runtime error 100 at LoadFont.", "qim.fnt: "},
        {"knot.o3d", [](const fs::path& p) { CutTo(p, 2); }, 100,
         "Runtime error 100 at LoadObject.", "knot.o3d: file is 2 bytes"},
        {"water4.pcx", [](const fs::path& p) { fs::create_directory(p); }, 5,
         "Runtime error 5 at LoadPicture.", "water4.pcx: is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const auto dir = DamagedData("checked-ahead", c.File, c.Make);
        const fs::path wav = dir / "show.wav";
        // A WAV recording with no --until is the run that checks every file before its first
        // frame.
        const ShowRun run = RunTroxProgram({"--data", dir.string(), "--wav", wav.string()});
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Output;
        // The output must begin with FirstLine, a newline and then Detail, with nothing printed
        // before them.
        EXPECT_EQ(run.Output.rfind(std::string(c.FirstLine) + "\n" + c.Detail, 0), 0u)
            << run.Output;
        // Not even a WAV header may exist, because the check fails before anything is written.
        EXPECT_FALSE(fs::exists(wav));
        // The opening alone never opens the file.
        const ShowRun stretch =
            RunTroxProgram({"--data", dir.string(), "--wav", wav.string(), "--until", "opening.1"});
        // The same damaged folder passes when only the opening is recorded, so the failure above
        // came from checking ahead.
        EXPECT_EQ(stretch.ExitCode, 0) << stretch.Output;
    }
}

// The files checked ahead are every data file of the default set but trox.cfg, and it passes.
TEST(HardInputs, TheFilesCheckedAheadAreTheShowsDataFiles) {
    std::set<std::string> checked;
    for (const ShowDataFile& file : ShowDataFiles())
        EXPECT_TRUE(checked.insert(file.Name).second) << file.Name << " twice";
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(DefaultShowData()))
        if (entry.path().filename() != "trox.cfg") present.insert(entry.path().filename());
    // Equal sets mean no data file goes unchecked and no listed file is absent from the default
    // set.
    EXPECT_EQ(checked, present);
    // CheckShowData takes no arguments; the folder it checks is set through the global
    // DataDirectory first.
    DataDirectory = DefaultShowData();
    EXPECT_NO_THROW(CheckShowData());
}

TEST(HardInputs, OutputsThatCannotBeWrittenSayWhyAndLeaveNothingHalfWritten) {
    const std::string data = DefaultShowData().string();
    const auto dir = FreshFolder("outputs");
    // A one-byte regular file, so a path under it puts a file where a folder must be.
    WriteFile(dir / "a-file", {1});
    struct Case {
        const char* What;
        std::vector<std::string> Arguments;
        const char* Limit;
        const char* Why;
    };
    // Limit is a shell line run before the program. With ulimit -f, writing past the size cap
    // fails with File too large.
    const Case cases[] = {
        {"a WAV that is a directory", {"--wav", dir.string()}, "", "Is a directory"},
        {"frames under a file",
         {"--frames", (dir / "a-file" / "frames").string()},
         "",
         "Not a directory"},
        {"a WAV on a full disk",
         {"--wav", (dir / "full.wav").string()},
         "ulimit -f 256",
         "File too large"},
        {"frames on a full disk",
         {"--frames", (dir / "full").string()},
         "ulimit -f 4",
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every run plays only until opening.2 from the default data, offline, with the case's
        // output options added after.
        std::vector<std::string> arguments = {"--data", data, "--offline", "--until", "opening.2"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        // An empty Limit adds nothing before the run.
        const ShowRun run = RunTroxProgram(arguments, c.Limit);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        // The message must open the output, not sit somewhere inside it.
        EXPECT_EQ(run.Output.rfind("trox: cannot ", 0), 0u) << run.Output;
        EXPECT_NE(run.Output.find(c.Why), std::string::npos) << run.Output;
    }
    // The WAV cut short holds what its header claims.
    const std::vector<uint8_t> wav = ReadFile(dir / "full.wav");
    // The file is the one left by the full-disk WAV case in the loop above. Anything shorter than
    // the 44-byte header stops the test before the header is read.
    ASSERT_GE(wav.size(), 44u);
    // word reads a little-endian 32-bit value, the byte order of the WAV header fields.
    const auto word = [&](size_t at) {
        return uint32_t{wav[at]} | wav[at + 1] << 8 | wav[at + 2] << 16 |
               uint32_t{wav[at + 3]} << 24;
    };
    // The RIFF size at byte 4 counts everything after its first 8 bytes.
    EXPECT_EQ(word(4) + 8, wav.size());
    // The data size at byte 40 counts everything after the 44-byte header; for example, a
    // 1068-byte file must say 1024.
    EXPECT_EQ(word(40) + 44, wav.size());
    // The audio ends on a four-byte boundary, so no block of samples is cut partway.
    EXPECT_EQ((wav.size() - 44) % 4, 0u);
    // No empty or partial frame is left behind.
    for (const auto& entry : fs::directory_iterator(dir / "full")) {
        // This folder was left by the full-disk frames case, and each file in it must hold bytes.
        EXPECT_GT(fs::file_size(entry.path()), 0u) << entry.path();
        // No temporary .part name may remain once the write failed.
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

// Every early way out releases what the show took: under the sanitizer build, a leak would
// turn these exit codes into the leak checker's own.
TEST(HardInputs, EarlyEndsReleaseEverything) {
    // The scenes' frame numbers come from a recording of the whole show.
    const std::vector<TimelineScene>& scenes = WholeShowRun().Scenes;
    for (const char* id : {"opening.2", "opening.7", "main.6", "closing.fades"}) {
        SCOPED_TRACE(id);
        const TimelineScene* scene = FindScene(scenes, id);
        ASSERT_NE(scene, nullptr);
        // Stopping halfway into the scene: a scene from frame 100 to frame 300 stops after 200
        // frames.
        const uint64_t frames = (scene->Begin.Frame + scene->End.Frame) / 2;
        const ShowRun run = RunTroxProgram({"--data", DefaultShowData().string(), "--offline",
                                            "--max-frames", std::to_string(frames)});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        // No farewell text may appear, since the run stops before the show's end.
        EXPECT_EQ(run.Output.find("withdrawl"), std::string::npos) << run.Output;
    }
}
