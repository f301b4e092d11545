// The program from the outside: start-up checks, failures, the offline run and its output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/quick_show.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

TEST(ShowRun, WithoutConfigurationItAsksForSetupAndExitsZero) {
    const auto dir = FreshFolder("no-config");
    const ShowRun run = RunTroxProgram({"--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 0);
    // The show's own line, then the port's line naming where it looked.
    EXPECT_EQ(run.Output.rfind("YOU MUST RUN SETUP FIRST.\ntrox: no trox.cfg", 0), 0u)
        << run.Output;
    EXPECT_NE(run.Output.find(dir.string()), std::string::npos) << run.Output;
}

// The refusal stays the show's own line; a run asked to write something fails and says that
// nothing was written, a plain run still ends with exit code 0.
TEST(ShowRun, WithoutConfigurationARunAskedForOutputsFailsSayingNothingWasWritten) {
    const auto dir = FreshFolder("no-config-outputs");
    const auto out = dir / "out";
    struct Case {
        std::vector<std::string> Arguments;
        std::string Path;
    };
    const Case cases[] = {
        {{"--video", (out / "show.mp4").string()}, (out / "show.mp4").string()},
        {{"--wav", (out / "show.wav").string()}, (out / "show.wav").string()},
        {{"--frames", (out / "frames").string()}, (out / "frames").string()},
        {{"--offline", "--timeline", (out / "t.txt").string()}, (out / "t.txt").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::vector<std::string> arguments = {"--data", dir.string()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const ShowRun run = RunTroxProgram(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Output.rfind("YOU MUST RUN SETUP FIRST.\ntrox: the show did not run: "
                                   "nothing was written to " +
                                       c.Path + "\ntrox: no trox.cfg",
                                   0),
                  0u)
            << run.Output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A range of frames wholly before the first frame shown is told at once.
TEST(ShowRun, ARangeBeforeTheFirstFrameShownSaysNoFrameWillBeWritten) {
    const auto dir = QuickShowData("range-before");
    const auto frames = dir / "frames";
    const ShowRun run =
        RunTroxProgram({"--data", dir.string(), "--scene", "opening.3", "--until", "opening.3",
                        "--frames", frames.string(), "--range", "0-5"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.rfind("trox: --range 0-5 ends before frame ", 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find(", the first one shown: no frame will be written\n"),
              std::string::npos)
        << run.Output;
    EXPECT_TRUE(std::filesystem::is_empty(frames));
}

TEST(ShowRun, ADataFolderThatIsNotOneIsSaidSo) {
    const auto dir = FreshFolder("not-a-folder");
    WriteFile(dir / "file", {1});
    for (const auto& [path, message] : {std::pair{dir / "missing", "no such directory"},
                                        std::pair{dir / "file", "not a directory"}}) {
        const ShowRun run = RunTroxProgram({"--data", path.string()});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Output.find(message), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("SETUP"), std::string::npos) << run.Output;
    }
}

TEST(ShowRun, WithoutDisplayItPointsToOffline) {
    const auto dir = QuickShowData("no-display");
    const ShowRun run = RunTroxProgram({"--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("--offline"), std::string::npos) << run.Output;
}

TEST(ShowRun, SoundFailuresNameTheProblemAndDoNotExitZero) {
    const auto dir = QuickShowData("sound-failures");
    std::filesystem::remove(dir / "seele.s3m");
    ShowRun run = RunTroxProgram({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("MIDAS Error: Unable to open file"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("seele.s3m"), std::string::npos) << run.Output;

    WriteFile(dir / "seele.s3m", {1, 2, 3});
    run = RunTroxProgram({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("MIDAS Error: Invalid module file"), std::string::npos) << run.Output;

    WriteFile(dir / "trox.cfg", SoundConfigFile(7));
    run = RunTroxProgram({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("Device 7"), std::string::npos) << run.Output;
}

TEST(ShowRun, MissingDataFileIsRuntimeError2NamingTheFile) {
    const auto dir = QuickShowData("missing-object");
    std::filesystem::remove(dir / "tablet.o3d");
    const ShowRun run = RunTroxProgram({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Output.rfind("Runtime error 2 at ", 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find("tablet.o3d"), std::string::npos) << run.Output;
}

TEST(ShowRun, OfflineRunsAreIdenticalFrameForFrameAndSampleForSample) {
    const auto dir = QuickShowData("offline-twice");
    std::vector<std::vector<uint8_t>> wavs;
    std::vector<std::vector<uint8_t>> frames;
    for (int run = 0; run < 2; ++run) {
        const auto out = dir / ("run" + std::to_string(run));
        const ShowRun result = RunTroxProgram({"--data", dir.string(), "--offline", "--frames",
                                               (out / "frames").string(), "--every", "50", "--wav",
                                               (out / "audio.wav").string()});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("Have a nice withdrawl..."), std::string::npos);
        wavs.push_back(ReadFile(out / "audio.wav"));
        frames.push_back(ReadFile(out / "frames" / "frame_000100.png"));
    }
    ASSERT_GT(wavs[0].size(), 44u + 630u * 4u * 100u);
    EXPECT_EQ(wavs[0], wavs[1]);
    ASSERT_FALSE(frames[0].empty());
    EXPECT_EQ(frames[0], frames[1]);
    // Exactly 630 stereo samples a frame.
    EXPECT_EQ((wavs[0].size() - 44) % (630 * 4), 0u);
}

TEST(ShowRun, NoSoundDevicePlaysSilenceWithTheSameTiming) {
    const auto dir = QuickShowData("no-sound");
    std::vector<std::vector<uint8_t>> wavs;
    // Silence at another mixing rate keeps the same timing too.
    for (auto [device, rate] : {std::pair{-1, 44100}, {4, 44100}, {4, 22050}}) {
        WriteFile(dir / "trox.cfg", SoundConfigFile(device, rate));
        const auto wav =
            dir / ("device" + std::to_string(device) + "-" + std::to_string(rate) + ".wav");
        const ShowRun run =
            RunTroxProgram({"--data", dir.string(), "--offline", "--wav", wav.string()});
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        wavs.push_back(ReadFile(wav));
    }
    EXPECT_EQ(wavs[0].size(), wavs[1].size());
    // At 22050 Hz a tick is a whole number of samples at that rate, a hair shorter.
    EXPECT_NEAR(static_cast<double>(wavs[2].size()), static_cast<double>(wavs[0].size()),
                wavs[0].size() * 0.005);
    EXPECT_TRUE(std::any_of(wavs[0].begin() + 44, wavs[0].end(), [](uint8_t b) { return b != 0; }));
    for (int silent : {1, 2}) {
        EXPECT_TRUE(std::all_of(wavs[silent].begin() + 44, wavs[silent].end(),
                                [](uint8_t b) { return b == 0; }));
    }
}

TEST(ShowRun, FarewellTextComesLineByLine) {
    const auto dir = QuickShowData("farewell");
    const ShowRun run = RunTroxProgram({"--data", dir.string(), "--offline"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "Starting De-Toxification Process:\n"
                          "De-Zembrizing...........Done.\n"
                          "Have a nice withdrawl...\n");
}

namespace {
// The resident size of process Pid in KiB, from /proc (0 when it cannot be read).
uint64_t ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// How often Text holds Word.
size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}
} // namespace

// --loop plays its stretch again after the farewell text until stopped (Ctrl+C: exit code 130),
// and each time round in the same memory: the resident size after the sixth time is within a
// few MiB of that after the second.
TEST(ShowRun, LoopPlaysAgainUntilStoppedInFlatMemory) {
    // AddressSanitizer holds freed memory in quarantine, so there the resident size grows round
    // after round by design: the plain build measures it, and under the sanitizer a leak shows
    // as LeakSanitizer's exit code instead of 130.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool MeasureResidentSize = false;
#else
    constexpr bool MeasureResidentSize = true;
#endif
    const auto dir = QuickShowData("loop");
    const auto output = dir / "output.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDONLY);
        if (out < 0 || none < 0) _exit(126);
        dup2(none, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        unsetenv("DISPLAY");
        execl(TROX_SHOW_TOOL, "trox", "--data", dir.c_str(), "--offline", "--loop", "--scene",
              "opening.3", "--until", "main.2", static_cast<char*>(nullptr));
        _exit(127);
    }
    constexpr size_t Rounds = 6;
    std::vector<uint64_t> resident; // after each farewell text
    for (int wait = 0; wait < 6000 && resident.size() < Rounds; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<uint8_t> bytes = ReadFile(output);
        const size_t rounds =
            Occurrences(std::string(bytes.begin(), bytes.end()), "Have a nice withdrawl...");
        while (resident.size() < rounds)
            resident.push_back(ResidentKib(child));
    }
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GE(resident.size(), Rounds) << "the stretch was not played " << Rounds << " times";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    if (!MeasureResidentSize) return;
    ASSERT_GT(resident[1], 0u);
    EXPECT_LT(resident[Rounds - 1], resident[1] + 8 * 1024)
        << "KiB after each round:" << ::testing::PrintToString(resident);
}

// On a terminal the progress line of a stretch has a bar from its first drawing on (and the time
// left once its speed is known), the stretch's end being known ahead (Score tests where).
TEST(ShowRun, TheProgressLineOfAStretchKnowsWhereItEnds) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    const std::vector<std::vector<std::string>> stretches = {
        {"--scene", "main.1", "--until", "main.2"},
        {"--max-frames", "9000"},
    };
    for (const std::vector<std::string>& stretch : stretches) {
        SCOPED_TRACE(stretch[0]);
        std::string command = "env -u DISPLAY " + Quote(TROX_SHOW_TOOL) + " --offline --data " +
                              Quote(DefaultShowData().string());
        for (const std::string& argument : stretch)
            command += " " + Quote(argument);
        // script(1) gives the show a terminal, where the line is drawn.
        const ShowRun run = [&] {
            ShowRun result;
            FILE* pipe =
                popen(("script -qec " + Quote(command) + " /dev/null </dev/null").c_str(), "r");
            char buffer[4096];
            size_t n = 0;
            while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                result.Output.append(buffer, n);
            result.ExitCode = pipe != nullptr ? WEXITSTATUS(pclose(pipe)) : -1;
            return result;
        }();
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        // The line as drawn each time: the last one is the finished stretch.
        std::vector<std::string> drawn;
        std::istringstream in(run.Output);
        std::string piece;
        while (std::getline(in, piece, '\r')) {
            if (piece.find("frame ") != std::string::npos) drawn.push_back(piece);
        }
        ASSERT_GE(drawn.size(), 2u) << run.Output;
        for (size_t i = 0; i + 1 < drawn.size(); ++i) {
            EXPECT_NE(drawn[i].find("%"), std::string::npos) << drawn[i];
            EXPECT_EQ(drawn[i].find("100%"), std::string::npos) << drawn[i];
            // Once a second has passed the speed shows, and with it the time left.
            if (drawn[i].find("x ") != std::string::npos) {
                EXPECT_NE(drawn[i].find(" left"), std::string::npos) << drawn[i];
            }
        }
        EXPECT_NE(drawn.back().find("100%"), std::string::npos) << drawn.back();
    }
}
