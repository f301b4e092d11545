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
#include "platform/capture/wav_writer.h"
#include "program/trox.h"
#include "support/child_process.h"
#include "support/media_reader.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace fs = std::filesystem;

namespace {
// Everything under Dir by its name relative to Dir, sorted; links are not followed.
std::vector<std::string> Tree(const fs::path& dir) {
    // recursive_directory_iterator does not follow directory links by default, so a planted link
    // is listed but not entered.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string());
    // Sorting gives a fixed order to compare with a case's Left list.
    std::sort(names.begin(), names.end());
    return names;
}

uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A missing file, or a path with no size, counts as 0, so checks such as SizeOf(x) > 1000 fail
    // instead of throwing.
    return ec ? 0 : size;
}

std::string Text(const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

void Script(const fs::path& path, const std::string& body) {
    // The temporary stream is written and closed by the end of the statement, before the
    // permissions change.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    // owner_all gives the owner read, write and execute, so the script can be run by its path.
    fs::permissions(path, fs::perms::owner_all);
}

// True while process Pid runs: a process killed but not yet reaped by whoever adopted it
// counts as gone.
bool Running(int pid) {
    // The stat file is gone once the process is reaped, so a failed read counts as not running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The state letter comes two characters after the ')' closing the command name. The last ')'
    // is found because the name itself can hold one.
    const size_t name = line.rfind(')');
    // State Z is a zombie, killed but not reaped, and counts as gone.
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

// The processes whose numbers the fake programs wrote into File are all gone.
bool AllGone(const fs::path& file) {
    // Each fake program appends to this file, one process number per line.
    std::ifstream in(file);
    int pid = 0, count = 0;
    while (in >> pid) {
        ++count;
        // One process still running is enough to fail.
        if (Running(pid)) return false;
    }
    // A missing or empty file gives false, so a fake program that never started does not pass as
    // gone.
    return count > 0;
}

// A small full disk at Dir, when this machine lets the tests mount one: a tmpfs of four pages
// with FreeBytes of them left.
bool MountFullDisk(const fs::path& dir, size_t freeBytes) {
    fs::create_directories(dir);
    // Mounting needs privileges. Where it is refused, the case reports that it cannot be made and
    // is skipped.
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0) return false;
    // Filling 16384 minus FreeBytes leaves exactly FreeBytes free: 8192 free means an 8192-byte
    // fill, and 0 free fills all 16 KiB.
    WriteFile(dir / "fill", std::vector<uint8_t>(16384 - freeBytes, 0));
    return true;
}

// Programs that stand in for ffmpeg, each writing its process number (and those of its
// children) into Pids: one that hands over to the real ffmpeg, one that never reads.
struct FakeTools {
    // Members are initialized in declaration order, so Dir must stay above the paths built from
    // it.
    fs::path Dir = FreshFolder("hostile-tools");
    fs::path Pids = Dir / "pids";
    fs::path Passing = Dir / "passing";
    fs::path Never = Dir / "never";
    FakeTools() {
        fs::create_directories(Passing);
        fs::create_directories(Never);
        const std::string ffmpeg = FindProgram("ffmpeg");
        // exec replaces the shell with the real ffmpeg, so the number written is also ffmpeg's
        // own.
        Script(Passing / "ffmpeg",
               "echo $$ >>'" + Pids.string() + "'\nexec '" + ffmpeg + "' \"$@\"\n");
        // It starts a child of its own, which must go with it.
        Script(Never / "ffmpeg", "echo $$ >>'" + Pids.string() + "'\nsleep 600 &\necho $! >>'" +
                                     Pids.string() + "'\nwait\n");
    }
};
} // namespace

TEST(HostileOutputs, EachEndsAsItShouldAndLeavesWhatItShould) {
    // The cases run the real ffmpeg, so the test is skipped when it cannot be found.
    if (!HasFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string data = DefaultShowData().string();
    const FakeTools tools;
    // The link is relative, so it resolves inside the case's folder. The victim's text shows
    // afterwards whether anything wrote through the link.
    const auto plantLink = [](const char* link) {
        return [link](const fs::path& dir) {
            std::ofstream(dir / "victim") << "secret\n";
            fs::create_symlink("victim", dir / link);
            return true;
        };
    };
    // Used as Plant when there is nothing to plant, and as Check when there is nothing to check
    // afterwards.
    const auto nothing = [](const fs::path&) { return true; };
    // A file ending in a newline was not cut mid-line; an empty file fails.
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
        // Left lists every path under the case's folder after the run, relative and in the sorted
        // order Tree gives.
        std::vector<std::string> Left;
        std::function<bool(const fs::path&)> Check; // what is left is as it should be
        std::string Mentions = {};                  // a later line of the output holds this too
    };
    // TROX_SHOW_TOOL and TROX_SETUP_TOOL give the paths of the two programs the cases run.
    const std::string show = TROX_SHOW_TOOL, setup = TROX_SETUP_TOOL;
    // The common arguments of the short video cases: the default data and 30 frames.
    const std::vector<std::string> short30 = {"--data", data, "--max-frames", "30"};
    // Both lists are taken by value, so joining them leaves the caller's lists unchanged.
    const auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A background subshell sends SIGHUP to the shell's process after two seconds, with its own
    // output discarded. The hang-up case puts the passing fake ffmpeg first on PATH and expects
    // exit 129, 128 plus SIGHUP's number 1, as the Ctrl+C case expects 130 for SIGINT.
    const std::string hangUpIn2s = "(sleep 2; kill -HUP $$) >/dev/null 2>&1 &";
    // The show's standard streams as a shell leaves them: "$0" is the show.
    const auto shell = [&](const std::string& line, std::vector<std::string> arguments) {
        // sh -c takes the word after the script as $0 and the rest as $@. The script becomes, for
        // example, exec "$0" "$@" 2>&-, which runs the show with standard error closed.
        arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" " + line, show});
        return arguments;
    };
    // Installed data sets, found through $XDG_DATA_HOME: the default one, and one with a
    // damaged picture.
    const fs::path installed = FreshFolder("hostile-installed");
    fs::create_directories(installed / "good");
    // good/trox is a link to the default set, so nothing is copied for it.
    fs::create_symlink(DefaultShowData(), installed / "good/trox");
    fs::create_directories(installed / "damaged/trox");
    for (const auto& entry : fs::directory_iterator(DefaultShowData()))
        fs::copy_file(entry.path(), installed / "damaged/trox" / entry.path().filename());
    // wiz64.pcx is overwritten with 300 bytes of the value 10.
    WriteFile(installed / "damaged/trox/wiz64.pcx", std::vector<uint8_t>(300, 10));
    // Another copy without its first picture: the show says so on standard error and goes on.
    fs::create_directories(installed / "warns");
    for (const auto& entry : fs::directory_iterator(DefaultShowData()))
        if (entry.path().filename() != "def2.pcx")
            fs::copy_file(entry.path(), installed / "warns" / entry.path().filename());
    // XDG_DATA_HOME points at the chosen set, and HOME is set to the given text, which may be a
    // quoted shell word. XDG_CONFIG_HOME and XDG_DATA_DIRS are unset so the test runner's own
    // values do not carry into the case.
    const auto installedHome = [&](const std::string& set, const std::string& home) {
        return "export XDG_DATA_HOME='" + (installed / set).string() + "' HOME=" + home +
               "; unset XDG_CONFIG_HOME XDG_DATA_DIRS; ";
    };
    // Reads the file that the planted links point at.
    const auto victimIntact = [](const fs::path& d) { return Text(d / "victim") == "secret\n"; };
    // Unlike plantLink, these links hold victim's absolute path. When folder is given it is made
    // first, so links inside it can be created.
    const auto plantLinks = [](std::vector<std::string> links, std::string folder = {}) {
        return [links, folder](const fs::path& dir) {
            std::ofstream(dir / "victim") << "secret\n";
            if (!folder.empty()) fs::create_directories(dir / folder);
            for (const std::string& link : links)
                fs::create_symlink(dir / "victim", dir / link);
            return true;
        };
    };
    const auto regularFile = [](const fs::path& path) {
        // symlink_status does not follow links, so a link left in place of the file fails even
        // when it points at a non-empty file.
        return fs::is_regular_file(fs::symlink_status(path)) && SizeOf(path) > 0;
    };
    // Each case runs in its own fresh folder, and the loop below compares its tree, output and
    // exit code with the case's fields.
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
        {"frames with links planted at the probe, a frame's temporary name and a frame",
         plantLinks({"d/.trox-probe", "d/frame_000001.png.part", "d/frame_000002.png"}, "d"),
         show,
         {"--data", data, "--frames", "d", "--max-frames", "3"},
         "",
         0,
         "",
         {"d", "d/.trox-probe", "d/frame_000000.png", "d/frame_000001.png",
          "d/frame_000001.png.part", "d/frame_000002.png", "victim"},
         [&](const fs::path& d) {
             // Both frames that had links planted at their names must now be regular files with
             // data, while the victim keeps its text.
             return victimIntact(d) && regularFile(d / "d/frame_000001.png") &&
                    regularFile(d / "d/frame_000002.png");
         }},
        {"a WAV named by a link",
         plantLinks({"out.wav"}),
         show,
         {"--data", data, "--wav", "out.wav", "--max-frames", "10"},
         "",
         0,
         "",
         {"out.wav", "victim"},
         [&](const fs::path& d) {
             // Ten frames give 44 header bytes plus 10 × 630 × 4 = 25200 bytes of audio, 25244 in
             // all.
             return victimIntact(d) && regularFile(d / "out.wav") &&
                    SizeOf(d / "out.wav") == 44 + 10 * 630 * 4;
         }},
        {"a timeline named by a link",
         plantLinks({"t.txt"}),
         show,
         {"--data", data, "--offline", "--timeline", "t.txt", "--max-frames", "10"},
         "",
         0,
         "",
         {"t.txt", "victim"},
         [&](const fs::path& d) { return victimIntact(d) && regularFile(d / "t.txt"); }},
        {"a timeline into a pipe, as /dev/stdout",
         nothing,
         "/bin/sh",
         shell("| cat > piped.txt",
               {"--data", data, "--offline", "--timeline", "/dev/stdout", "--until", "opening.1"}),
         "",
         0,
         "",
         {"piped.txt"},
         [&](const fs::path& d) {
             // The pipe must have carried both a timeline line and the farewell text.
             const std::string text = Text(d / "piped.txt");
             return text.find(" begin opening.1\n") != std::string::npos &&
                    text.find("Have a nice withdrawl") != std::string::npos;
         }},
        {"a start that fails over the timeline keeps the WAV there",
         [](const fs::path& d) {
             // The existing WAV must keep its text when the run fails before writing.
             std::ofstream(d / "old.wav") << "precious\n";
             return true;
         },
         show,
         {"--data", data, "--offline", "--max-frames", "10", "--wav", "old.wav", "--timeline",
          "/nonexistent/x"},
         "",
         1,
         "trox: cannot write the timeline /nonexistent/x: No such file or directory",
         {"old.wav"},
         [](const fs::path& d) { return Text(d / "old.wav") == "precious\n"; }},
        {"a start that fails over the data keeps the timeline and the WAV there",
         [](const fs::path& d) {
             std::ofstream(d / "old.wav") << "precious\n";
             std::ofstream(d / "old.txt") << "precious\n";
             return true;
         },
         show,
         {"--data", "/nonexistent", "--wav", "old.wav", "--timeline", "old.txt"},
         "",
         1,
         "trox: --data /nonexistent: no such directory",
         {"old.txt", "old.wav"},
         [](const fs::path& d) {
             return Text(d / "old.wav") == "precious\n" && Text(d / "old.txt") == "precious\n";
         }},
        {"--loop with a WAV",
         nothing,
         show,
         {"--data", data, "--loop", "--offline", "--until", "opening.1", "--wav", "x.wav"},
         "",
         64,
         "trox: --loop plays until stopped: --frames, --wav and --timeline would grow",
         {},
         nothing},
        {"--loop with --max-frames ends after that many frames of all rounds",
         nothing,
         show,
         {"--data", data, "--loop", "--offline", "--until", "opening.1", "--max-frames", "400"},
         "",
         0,
         "Starting De-Toxification Process:\nDe-Zembrizing...........Done.\nHave a nice "
         "withdrawl...\n",
         {},
         nothing},
        {"--max-frames counts from the scene --scene starts at",
         nothing,
         show,
         {"--data", data, "--video", "v.mkv", "--scene", "opening.3", "--max-frames", "20"},
         "",
         0,
         "trox: wrote v.mkv: 20 frames",
         {"v.mkv"},
         nothing},
        {"a timeline with standard error closed and a picture missing",
         nothing,
         "/bin/sh",
         shell("2>&-", {"--data", (installed / "warns").string(), "--offline", "--until",
                        "opening.1", "--timeline", "t.txt"}),
         "",
         0,
         "Starting De-Toxification Process:\n",
         {"t.txt"},
         [](const fs::path& d) {
             // The timeline must start with "0 " and hold no "trox" text, even though standard
             // error is closed and a picture is missing.
             const std::string text = Text(d / "t.txt");
             return text.rfind("0 ", 0) == 0 && text.find("trox") == std::string::npos;
         }},
        {"a WAV with standard output closed",
         nothing,
         "/bin/sh",
         shell(">&-", {"--data", data, "--until", "opening.1", "--wav", "closed.wav"}),
         "",
         0,
         "",
         {"closed.wav"},
         [&](const fs::path& d) {
             // The farewell text went nowhere, not into the audio: the same WAV as with
             // standard output open.
             const ShowRun open = RunProgram(show, {"--data", data, "--until", "opening.1", "--wav",
                                                    (d / "open.wav").string()});
             // The WAV made with standard output closed must be longer than a bare header and
             // match, byte for byte, one made with standard output open.
             const bool same = open.ExitCode == 0 && SizeOf(d / "closed.wav") > 44 &&
                               ReadFile(d / "closed.wav") == ReadFile(d / "open.wav");
             fs::remove(d / "open.wav");
             return same;
         }},
        {"the scene list into a full device",
         nothing,
         "/bin/sh",
         shell(">/dev/full", {"--data", data, "--list-scenes"}),
         "",
         1,
         "trox: ",
         {},
         nothing,
         "trox: cannot write standard output: No space left on device\n"},
        {"--help with standard output closed",
         nothing,
         "/bin/sh",
         shell(">&-", {"--help"}),
         "",
         1,
         "trox: standard output is closed",
         {},
         nothing},
        {"--version into a full device",
         nothing,
         "/bin/sh",
         shell(">/dev/full", {"--version"}),
         "",
         1,
         "trox: cannot write standard output: No space left on device",
         {},
         nothing},
        {"the first run with the settings folder linked to another folder",
         [](const fs::path& d) {
             // The settings folder trox under .config is a link to the folder etc.
             fs::create_directories(d / "home/.config");
             fs::create_directories(d / "etc");
             fs::create_symlink(d / "etc", d / "home/.config/trox");
             return true;
         },
         show,
         {"--offline", "--max-frames", "3"},
         installedHome("good", "\"$PWD/home\""),
         0,
         "trox: ",
         {"etc", "home", "home/.config", "home/.config/trox"},
         nothing,
         "/home/.config/trox is a link to "},
        {"a relative home",
         nothing,
         show,
         {"--offline", "--max-frames", "3"},
         installedHome("good", "rel"),
         0,
         "trox: no home folder to keep sound settings in ($XDG_CONFIG_HOME is unset and $HOME "
         "is relative (rel)); playing with the default settings",
         {},
         nothing},
        {"the user's settings a dangling link",
         [](const fs::path& d) {
             // The settings file is a link to a name that does not exist.
             fs::create_directories(d / "home/.config/trox");
             fs::create_symlink("nowhere", d / "home/.config/trox/trox.cfg");
             return true;
         },
         show,
         {"--offline", "--max-frames", "3"},
         installedHome("good", "\"$PWD/home\""),
         1,
         "MIDAS Error: Unable to open file",
         {"home", "home/.config", "home/.config/trox", "home/.config/trox/trox.cfg"},
         nothing,
         "/home/.config/trox/trox.cfg: file not found"},
        {"a damaged installed data set",
         nothing,
         show,
         {"--wav", "out.wav"},
         installedHome("damaged", "\"$PWD\""),
         100,
         "trox: saved the default sound settings",
         {".config", ".config/trox", ".config/trox/trox.cfg"},
         nothing,
         "trox: the data set in use is in " + (installed / "damaged/trox").string() + "\n"},
        {"a video under a low limit of open files",
         nothing,
         show,
         with(short30, {"--video", "v.mp4"}),
         "ulimit -n 8; ",
         1,
         "trox: cannot make pipes for ffmpeg: Too many open files (the limit is 8 open files",
         {},
         nothing},
        {"setup with a link planted at its temporary name",
         plantLink("trox.cfg.part"),
         setup,
         {"--data", ".", "--device", "sb"},
         "",
         0,
         "Saved ./trox.cfg: Sound Blaster",
         {"trox.cfg", "trox.cfg.part", "victim"},
         [](const fs::path& d) {
             // The real file must be 14 bytes, the same size the next case expects, while the
             // victim keeps its text.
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
             // trox.cfg must no longer be a link, and the victim it pointed at is unchanged.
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
        // A fresh folder per case, so Tree sees only what this case left.
        const fs::path dir = FreshFolder("hostile");
        // The pid file is cleared so AllGone looks only at processes from this case.
        fs::remove(tools.Pids);
        // Plant returns false when the machine cannot make the setup, as when the tmpfs mount is
        // refused.
        if (!c.Plant(dir)) {
            std::printf("[ SKIPPED  ] %s: it cannot be made here\n", c.What);
            continue;
        }
        // The third argument is shell text run before the program: a cd into the case's folder,
        // then Before, then the no-op ":". The ":" keeps the text a whole command when Before is
        // empty or ends in "&".
        const ShowRun run = RunProgram(c.Program, c.Arguments,
                                       "cd " + Quote(dir.string()) + "; " + c.Before + " :");
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Output;
        // An empty Says means the output must be entirely empty, not merely begin with nothing.
        if (c.Says.empty())
            EXPECT_EQ(run.Output, "");
        else
            EXPECT_EQ(run.Output.rfind(c.Says, 0), 0u) << run.Output;
        if (!c.Mentions.empty()) {
            EXPECT_NE(run.Output.find(c.Mentions), std::string::npos) << run.Output;
        }
        // The tree is compared before Check runs, so files Check makes and removes do not count.
        EXPECT_EQ(Tree(dir), c.Left);
        EXPECT_TRUE(c.Check(dir));
        // The detach unmount runs after every case; where nothing is mounted at full, its failure
        // is ignored.
        umount2((dir / "full").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    // The installed data sets are shared by all cases and removed once at the end.
    fs::remove_all(installed);
}

// ffmpeg that takes nothing for the stall limit is stopped, with its children, and the export
// ends saying so, leaving nothing.
TEST(HostileOutputs, AnFfmpegThatNeverReadsIsGivenUpOn) {
    const FakeTools tools;
    const fs::path dir = FreshFolder("hostile-stall");
    // The run happens in a child process, and the lambda's string comes back as run.Result, here
    // the exit code RunTroxWith returns.
    const ChildRun run = RunInChild([&] {
        TroxOptions options;
        options.DataDir = DefaultShowData().string();
        options.RunVideo = true;
        options.Video.Path = dir / "out.mp4";
        // The never-reading fake is named directly as the program rather than found through PATH.
        options.Video.Program = (tools.Never / "ffmpeg").string();
        // One second without ffmpeg taking input is the limit, matching the 1 s in the expected
        // message.
        options.Video.StallLimit = std::chrono::milliseconds(1000);
        return std::to_string(RunTroxWith(options));
    });
    EXPECT_EQ(run.Result, "1");
    EXPECT_NE(run.Errors.find("trox: ffmpeg took nothing for 1 s: it hangs or waits for "
                              "something, and was stopped; no video was written"),
              std::string::npos)
        << run.Errors;
    // Nothing may be left under dir, neither the video nor any temporary file.
    EXPECT_TRUE(Tree(dir).empty());
    // The fake and its background sleep must both have been stopped.
    EXPECT_TRUE(AllGone(tools.Pids));
}

// Memory that runs out anywhere (the music's tick queue, a module's loading, a page) ends the
// run in one clear line with the run-time's code for it, or the run gets through: never an
// abort, and never a good module called invalid. Each limit is set on the child alone.
TEST(HostileOutputs, TightMemoryEndsInOneClearLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
    const std::string data = DefaultShowData().string();
    const fs::path dir = FreshFolder("hostile-memory");
    // Three runs: the scene list, 300 frames into a WAV, and 5 frames of pictures.
    const std::vector<std::vector<std::string>> runs = {
        {"--list-scenes"},
        {"--wav", (dir / "out.wav").string(), "--max-frames", "300"},
        {"--frames", (dir / "frames").string(), "--max-frames", "5"},
    };
    int ranOut = 0, gotThrough = 0;
    for (const std::vector<std::string>& arguments : runs) {
        // From too little for the program to start, up by 2 MiB, until it gets through twice.
        int through = 0;
        // The limit steps through 16, 18, up to 96 MiB, and stops for a command once two runs get
        // through.
        for (int mib = 16; mib <= 96 && through < 2; mib += 2) {
            SCOPED_TRACE(arguments[0] + " in " + std::to_string(mib) + " MiB");
            // prlimit's --as takes bytes, so mib << 20 turns 16 into 16777216.
            std::vector<std::string> command = {"--as=" + std::to_string(mib << 20), TROX_SHOW_TOOL,
                                                "--data", data};
            command.insert(command.end(), arguments.begin(), arguments.end());
            const ShowRun run = RunProgram("prlimit", command);
            // Too little for the system to load the program at all.
            if (run.ExitCode == 127) continue;
            // "terminate called" is the C++ run-time's text when an uncaught exception ends the
            // program.
            EXPECT_EQ(run.Output.find("terminate called"), std::string::npos) << run.Output;
            // A module that loads with enough memory must not be reported invalid when memory is
            // short.
            EXPECT_EQ(run.Output.find("Invalid module"), std::string::npos) << run.Output;
            if (run.ExitCode == 0) {
                ++through;
                continue;
            }
            ++ranOut;
            // Every run that does not get through must end with 203.
            EXPECT_EQ(run.ExitCode, 203) << run.Output;
            // The program's own last line, or the run-time's two (its error and the reason).
            const std::string own = "trox: out of memory; the show cannot go on\n";
            // (said once, on the last line)
            const bool ownLine =
                run.Output.ends_with(own) &&
                run.Output.find("out of memory") == run.Output.size() - own.size() + 6;
            const bool runTimes = run.Output.find("Runtime error 203 at ") != std::string::npos &&
                                  run.Output.find("out of memory") != std::string::npos;
            // own begins with the 6 characters of "trox: ", so the first "out of memory" lying 6
            // past where own starts at the end means it was said once, on the last line.
            EXPECT_TRUE(ownLine || runTimes) << run.Output;
        }
        // Runs that got through are counted across all three commands.
        gotThrough += through;
    }
    // The limits reach from too little to enough.
    EXPECT_GT(ranOut, 0);
    EXPECT_GT(gotThrough, 0);
    fs::remove_all(dir);
}

// A WAV whose audio would take its 32-bit count past what it holds ends whole before: the
// write that would pass it is refused with the reason, and the file counts what it holds.
TEST(HostileOutputs, AWavEndsWholeBeforeItsCountWraps) {
    // The RIFF size field holds 36 plus the data bytes, so this is the most data whose field still
    // fits in 32 bits.
    static_assert(MaxWavDataBytes + 36 == 0xFFFFFFFFull);
    const fs::path dir = FreshFolder("hostile-wav");
    WavWriter wav;
    std::string why;
    // 44100 Hz and 2 channels.
    ASSERT_TRUE(OpenWav(wav, dir / "a.wav", 44100, 2, why)) << why;
    // A small limit stands in for the 4 GiB one: the same test, without the 4 GiB.
    wav.MostDataBytes = 10000;
    // A thousand 16-bit samples make 2000 bytes per write.
    const std::vector<int16_t> samples(1000, 7);
    int written = 0;
    // Writes go on until one is refused. Five writes make 10000 bytes, and a sixth would make
    // 12000, past MostDataBytes.
    while (WriteWav(wav, samples, why))
        ++written;
    EXPECT_EQ(written, 5);
    EXPECT_NE(why.find("the most a WAV file can count"), std::string::npos) << why;
    ASSERT_TRUE(CloseWav(wav, true, why)) << why;
    const std::vector<uint8_t> bytes = ReadFile(dir / "a.wav");
    // 44 header bytes plus 5 × 2000 = 10044.
    ASSERT_EQ(bytes.size(), 44u + 5 * 2000);
    const auto word = [&](size_t at) {
        return uint32_t{bytes[at]} | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               uint32_t{bytes[at + 3]} << 24;
    };
    // The RIFF field holds 36 + 10000 = 10036.
    EXPECT_EQ(word(4), 36u + 5 * 2000);
    // The data field holds the 10000 bytes written.
    EXPECT_EQ(word(40), 5u * 2000);
    // The fresh name it was written under is gone.
    EXPECT_EQ(Tree(dir), std::vector<std::string>{"a.wav"});
    fs::remove_all(dir);
}
