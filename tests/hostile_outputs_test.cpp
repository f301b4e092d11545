// Outputs where a hostile but fair user puts them: names that look like options or protocols,
// a full disk, links and pipes planted under the names the programs write, a hang-up, and an
// ffmpeg that never reads. Each run ends with its exit code and message, and leaves on disk
// exactly what it should.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/capture/ffmpeg_pipe.h"
#include "program/trox.h"
#include "support/child_process.h"
#include "support/media_reader.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace fs = std::filesystem;

namespace {
// Everything under Dir by its name relative to Dir, sorted; links are not followed.
std::vector<std::string> Tree(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

std::string Text(const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

void Script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// True while process Pid runs: a process killed but not yet reaped by whoever adopted it
// counts as gone.
bool Running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

// The processes whose numbers the fake programs wrote into File are all gone.
bool AllGone(const fs::path& file) {
    std::ifstream in(file);
    int pid = 0, count = 0;
    while (in >> pid) {
        ++count;
        if (Running(pid)) return false;
    }
    return count > 0;
}

// A small full disk at Dir, when this machine lets the tests mount one: a tmpfs of four pages
// with FreeBytes of them left.
bool MountFullDisk(const fs::path& dir, size_t freeBytes) {
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0) return false;
    WriteFile(dir / "fill", std::vector<uint8_t>(16384 - freeBytes, 0));
    return true;
}

// Programs that stand in for ffmpeg, each writing its process number (and those of its
// children) into Pids: one that hands over to the real ffmpeg, one that never reads.
struct FakeTools {
    fs::path Dir = FreshFolder("hostile-tools");
    fs::path Pids = Dir / "pids";
    fs::path Passing = Dir / "passing";
    fs::path Never = Dir / "never";
    FakeTools() {
        fs::create_directories(Passing);
        fs::create_directories(Never);
        const std::string ffmpeg = FindProgram("ffmpeg");
        Script(Passing / "ffmpeg",
               "echo $$ >>'" + Pids.string() + "'\nexec '" + ffmpeg + "' \"$@\"\n");
        // It starts a child of its own, which must go with it.
        Script(Never / "ffmpeg", "echo $$ >>'" + Pids.string() + "'\nsleep 600 &\necho $! >>'" +
                                     Pids.string() + "'\nwait\n");
    }
};
} // namespace

TEST(HostileOutputs, EachEndsAsItShouldAndLeavesWhatItShould) {
    if (!HasFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string data = DefaultShowData().string();
    const FakeTools tools;
    const auto plantLink = [](const char* link) {
        return [link](const fs::path& dir) {
            std::ofstream(dir / "victim") << "secret\n";
            fs::create_symlink("victim", dir / link);
            return true;
        };
    };
    const auto nothing = [](const fs::path&) { return true; };
    const auto endsWithWholeLine = [](const fs::path& file) {
        const std::string text = Text(file);
        return !text.empty() && text.back() == '\n';
    };
    struct Case {
        const char* What;
        std::function<bool(const fs::path&)> Plant; // false: it cannot be made on this machine
        std::string Program;
        std::vector<std::string> Arguments; // run in the case's folder
        std::string Before;                 // shell commands before the run
        int Exit;
        std::string Says; // the first line of the output begins so ("" for no output)
        std::vector<std::string> Left;
        std::function<bool(const fs::path&)> Check; // what is left is as it should be
    };
    const std::string show = TROX_SHOW_TOOL, setup = TROX_SETUP_TOOL;
    const std::vector<std::string> short30 = {"--data", data, "--max-frames", "30"};
    const auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string hangUpIn2s = "(sleep 2; kill -HUP $$) >/dev/null 2>&1 &";
    const Case cases[] = {
        {"a video in a folder named pipe:",
         [](const fs::path& d) { return fs::create_directory(d / "pipe:"); },
         show,
         with(short30, {"--video", "pipe:/out.mp4"}),
         "",
         0,
         "trox: wrote pipe:/out.mp4: 30 frames",
         {"pipe:", "pipe:/out.mp4"},
         [](const fs::path& d) { return SizeOf(d / "pipe:/out.mp4") > 1000; }},
        {"a video in a folder named -d, with a space and a colon",
         [](const fs::path& d) { return fs::create_directory(d / "-d"); },
         show,
         with(short30, {"--video", "-d/a b:c.mkv"}),
         "",
         0,
         "trox: wrote -d/a b:c.mkv",
         {"-d", "-d/a b:c.mkv"},
         [](const fs::path& d) { return SizeOf(d / "-d/a b:c.mkv") > 1000; }},
        {"a video named like ffmpeg's options",
         nothing,
         show,
         with(short30, {"--video", "-y -f null.mp4"}),
         "",
         0,
         "trox: wrote -y -f null.mp4",
         {"-y -f null.mp4"},
         [](const fs::path& d) { return SizeOf(d / "-y -f null.mp4") > 1000; }},
        {"a timeline named like an option, with a colon and spaces",
         nothing,
         show,
         with(short30, {"--offline", "--timeline", "-t file:1 2.txt"}),
         "",
         0,
         "",
         {"-t file:1 2.txt"},
         [&](const fs::path& d) { return endsWithWholeLine(d / "-t file:1 2.txt"); }},
        {"a timeline on a full device",
         nothing,
         show,
         {"--data", data, "--offline", "--until", "opening.2", "--timeline", "/dev/full"},
         "",
         1,
         "trox: cannot write the timeline /dev/full: No space left on device",
         {},
         nothing},
        {"a timeline of every pass filling the disk",
         [](const fs::path& d) { return MountFullDisk(d / "full", 8192); },
         show,
         {"--data", data, "--offline", "--until", "opening.3", "--timeline", "full/t.txt",
          "--timeline-frames"},
         "",
         1,
         "trox: cannot write the timeline full/t.txt: No space left on device",
         {"full", "full/fill", "full/t.txt"},
         [&](const fs::path& d) { return endsWithWholeLine(d / "full/t.txt"); }},
        {"a hang-up in the middle of an export",
         nothing,
         show,
         {"--data", data, "--video", "out.mp4", "--until", "opening.4"},
         "export PATH='" + tools.Passing.string() + "':$PATH; " + hangUpIn2s,
         129,
         "",
         {},
         [&](const fs::path&) { return AllGone(tools.Pids); }},
        {"an ffmpeg that never reads, and Ctrl+C",
         nothing,
         show,
         {"--data", data, "--video", "out.mp4"},
         "export PATH='" + tools.Never.string() + "':$PATH; (sleep 2; kill -INT $$) &",
         130,
         "",
         {},
         [&](const fs::path&) { return AllGone(tools.Pids); }},
        {"setup with a link planted at its temporary name",
         plantLink("trox.cfg.part"),
         setup,
         {"--data", ".", "--device", "sb"},
         "",
         0,
         "Saved ./trox.cfg: Sound Blaster",
         {"trox.cfg", "trox.cfg.part", "victim"},
         [](const fs::path& d) {
             return Text(d / "victim") == "secret\n" && fs::is_regular_file(d / "trox.cfg") &&
                    SizeOf(d / "trox.cfg") == 14;
         }},
        {"setup with a link planted at trox.cfg",
         plantLink("trox.cfg"),
         setup,
         {"--data", ".", "--device", "sb"},
         "",
         0,
         "./trox.cfg cannot be used",
         {"trox.cfg", "victim"},
         [](const fs::path& d) {
             return Text(d / "victim") == "secret\n" &&
                    !fs::is_symlink(fs::symlink_status(d / "trox.cfg")) &&
                    SizeOf(d / "trox.cfg") == 14;
         }},
        {"setup --show on a pipe named trox.cfg",
         [](const fs::path& d) { return mkfifo((d / "trox.cfg").c_str(), 0600) == 0; },
         setup,
         {"--data", ".", "--show"},
         "(sleep 20; kill -KILL $$) >/dev/null 2>&1 &",
         1,
         "trox-setup: ./trox.cfg is not a regular file",
         {"trox.cfg"},
         [](const fs::path& d) { return fs::is_fifo(d / "trox.cfg"); }},
        {"setup on a full disk",
         [](const fs::path& d) { return MountFullDisk(d / "full", 0); },
         setup,
         {"--data", "full", "--device", "sb"},
         "",
         1,
         "trox-setup: cannot write full/trox.cfg: No space left on device",
         {"full", "full/fill"},
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path dir = FreshFolder("hostile");
        fs::remove(tools.Pids);
        if (!c.Plant(dir)) {
            std::printf("[ SKIPPED  ] %s: it cannot be made here\n", c.What);
            continue;
        }
        const ShowRun run = RunProgram(c.Program, c.Arguments,
                                       "cd " + Quote(dir.string()) + "; " + c.Before + " :");
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Output;
        if (c.Says.empty())
            EXPECT_EQ(run.Output, "");
        else
            EXPECT_EQ(run.Output.rfind(c.Says, 0), 0u) << run.Output;
        EXPECT_EQ(Tree(dir), c.Left);
        EXPECT_TRUE(c.Check(dir));
        umount2((dir / "full").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
}

// ffmpeg that takes nothing for the stall limit is stopped, with its children, and the export
// ends saying so, leaving nothing.
TEST(HostileOutputs, AnFfmpegThatNeverReadsIsGivenUpOn) {
    const FakeTools tools;
    const fs::path dir = FreshFolder("hostile-stall");
    const ChildRun run = RunInChild([&] {
        TroxOptions options;
        options.DataDir = DefaultShowData().string();
        options.RunVideo = true;
        options.Video.Path = dir / "out.mp4";
        options.Video.Program = (tools.Never / "ffmpeg").string();
        options.Video.StallLimit = std::chrono::milliseconds(1000);
        return std::to_string(RunTroxWith(options));
    });
    EXPECT_EQ(run.Result, "1");
    EXPECT_NE(run.Errors.find("trox: ffmpeg took nothing for 1 s: it hangs or waits for "
                              "something, and was stopped; no video was written"),
              std::string::npos)
        << run.Errors;
    EXPECT_TRUE(Tree(dir).empty());
    EXPECT_TRUE(AllGone(tools.Pids));
}
