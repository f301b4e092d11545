// The setup program: the file it writes for each choice, what it refuses, and its menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/show_runner.h"

namespace {
struct SetupRun {
    int ExitCode = -1;
    std::string Output;
};

// Runs the setup program with Arguments; with Keys (printf escapes), on a terminal that
// script gives it, typing them a key at a time.
SetupRun RunSetup(const std::string& arguments, const std::vector<std::string>& keys = {}) {
    std::string command = "'" TROX_SETUP_TOOL "' " + arguments + " 2>&1 </dev/null";
    if (!keys.empty()) {
        std::string typing = "sleep 0.5";
        for (const std::string& key : keys)
            typing += "; printf '" + key + "'; sleep 0.2";
        command = "(" + typing + ") | script -qfec \"" TROX_SETUP_TOOL " " + arguments +
                  "\" /dev/null 2>&1";
    }
    SetupRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Output.append(buffer, n);
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<uint8_t> Words(std::initializer_list<int> words) {
    std::vector<uint8_t> bytes;
    for (int w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    return bytes;
}
} // namespace

TEST(Setup, WritesTheFileForEachChoice) {
    struct Case {
        const char* Arguments;
        std::vector<uint8_t> File;
    };
    const Case cases[] = {
        {"", Words({-1, -1, -1, -1, -1, 44100, 0})},
        {"--device sb --rate 22050 --mode stereo16", Words({3, -1, -1, -1, -1, 22050, 10})},
        {"--device none --rate 11025", Words({4, -1, -1, -1, -1, 11025, 0})},
        {"--device 2 --mode 5", Words({2, -1, -1, -1, -1, 44100, 5})},
        {"--device gus --card-type 1 --port 0x240 --irq 11 --dma 5",
         Words({0, 1, 0x240, 11, 5, 44100, 0})},
        {"--device detect --rate 48000 --mode mono16", Words({-1, -1, -1, -1, -1, 48000, 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const auto dir = FreshFolder("setup");
        const SetupRun run = RunSetup(std::string(c.Arguments) + " --data " + dir.string());
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_EQ(ReadFile(dir / "trox.cfg"), c.File);
        EXPECT_NE(run.Output.find("Saved "), std::string::npos) << run.Output;
    }
}

TEST(Setup, KeepsWhatIsNotNamedAndShowsTheCurrentSettings) {
    const auto dir = FreshFolder("setup-keep");
    WriteFile(dir / "TROX.CFG", Words({3, 4, 0x220, 5, 1, 22050, 10}));
    const SetupRun run = RunSetup("--rate 32000 --data " + dir.string());
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Current settings in " + (dir / "TROX.CFG").string() +
                              ": Sound Blaster, 22050 Hz, stereo 16-bit, card type 4, "
                              "port 0x220, IRQ 5, DMA 1\n"),
              std::string::npos)
        << run.Output;
    // The file the show finds, whatever the case of its name, is the one written.
    EXPECT_EQ(ReadFile(dir / "TROX.CFG"), Words({3, 4, 0x220, 5, 1, 32000, 10}));
    EXPECT_FALSE(std::filesystem::exists(dir / "trox.cfg"));
    // Without a terminal and with nothing named, the file stays as it is.
    EXPECT_EQ(RunSetup("--data " + dir.string()).ExitCode, 0);
    EXPECT_EQ(ReadFile(dir / "TROX.CFG"), Words({3, 4, 0x220, 5, 1, 32000, 10}));
    // --show tells every setting of the file, those the show keeps without using included.
    const SetupRun shown = RunSetup("--show --data " + dir.string());
    EXPECT_EQ(shown.ExitCode, 0);
    EXPECT_EQ(shown.Output, "Current settings in " + (dir / "TROX.CFG").string() +
                                ": Sound Blaster, 32000 Hz, stereo 16-bit, card type 4, port "
                                "0x220, IRQ 5, DMA 1\n");
}

TEST(Setup, RefusesValuesOutsideWhatTheShowTakes) {
    const auto dir = FreshFolder("setup-refuse");
    WriteFile(dir / "trox.cfg", Words({4, -1, -1, -1, -1, 44100, 0}));
    struct Case {
        const char* Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {"--device 7", "not a value for --device: 7"},
        {"--device soundcard", "not a value for --device: soundcard"},
        {"--rate 96000", "invalid MixRate 96000 (8000 to 48000)"},
        {"--rate 4000", "invalid MixRate 4000"},
        {"--mode 3", "not a value for --mode: 3"},
        {"--irq 16", "invalid Irq 16"},
        {"--dma 9", "invalid Dma 9"},
        {"--card-type 6", "invalid CardType 6"},
        // A file word holds 16 bits: nothing beyond is cut down to them in silence.
        {"--port 0x10240", "invalid --port 0x10240 (-1, or 0 to 65535"},
        {"--port -2", "invalid --port -2"},
        {"--irq 65547", "invalid --irq 65547"},
        {"--rate", "needs a value"},
        {"--volume 3", "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const SetupRun run = RunSetup("--data " + dir.string() + " " + c.Arguments);
        EXPECT_EQ(run.ExitCode, 64) << run.Output;
        EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
        EXPECT_EQ(ReadFile(dir / "trox.cfg"), Words({4, -1, -1, -1, -1, 44100, 0}));
    }
}

TEST(Setup, AsksOnATerminal) {
    if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script command";
    const auto dir = FreshFolder("setup-ask");
    // Sound Blaster by its number; the rate two lines up from 44100; stereo 16-bit by number.
    const SetupRun run =
        RunSetup("--data " + dir.string(), {"5", "\\033[A", "\\033[A", "\\n", "5"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ReadFile(dir / "trox.cfg"), Words({3, -1, -1, -1, -1, 22050, 10})) << run.Output;
    // q leaves without writing.
    const auto untouched = FreshFolder("setup-leave");
    const SetupRun left = RunSetup("--data " + untouched.string(), {"q"});
    EXPECT_EQ(left.ExitCode, 0) << left.Output;
    EXPECT_FALSE(std::filesystem::exists(untouched / "trox.cfg"));
}
