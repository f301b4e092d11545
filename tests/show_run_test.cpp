// The program from the outside: start-up checks, failures, the offline run and its output.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/quick_show.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

TEST(ShowRun, WithoutConfigurationItAsksForSetupAndExitsZero) {
    const auto dir = FreshFolder("no-config");
    const ShowRun run = RunShow({"--data", dir.string()});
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
        const ShowRun run = RunShow(arguments);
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
    const ShowRun run = RunShow({"--data", dir.string(), "--scene", "opening.3", "--until",
                                 "opening.3", "--frames", frames.string(), "--range", "0-5"});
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
        const ShowRun run = RunShow({"--data", path.string()});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Output.find(message), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("SETUP"), std::string::npos) << run.Output;
    }
}

TEST(ShowRun, WithoutDisplayItPointsToOffline) {
    const auto dir = QuickShowData("no-display");
    const ShowRun run = RunShow({"--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("--offline"), std::string::npos) << run.Output;
}

TEST(ShowRun, SoundFailuresNameTheProblemAndDoNotExitZero) {
    const auto dir = QuickShowData("sound-failures");
    std::filesystem::remove(dir / "seele.s3m");
    ShowRun run = RunShow({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("MIDAS Error: Unable to open file"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("seele.s3m"), std::string::npos) << run.Output;

    WriteFile(dir / "seele.s3m", {1, 2, 3});
    run = RunShow({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("MIDAS Error: Invalid module file"), std::string::npos) << run.Output;

    WriteFile(dir / "trox.cfg", SoundConfigFile(7));
    run = RunShow({"--offline", "--data", dir.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("Device 7"), std::string::npos) << run.Output;
}

TEST(ShowRun, MissingDataFileIsRuntimeError2NamingTheFile) {
    const auto dir = QuickShowData("missing-object");
    std::filesystem::remove(dir / "tablet.o3d");
    const ShowRun run = RunShow({"--offline", "--data", dir.string()});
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
        const ShowRun result =
            RunShow({"--data", dir.string(), "--offline", "--frames", (out / "frames").string(),
                     "--every", "50", "--wav", (out / "audio.wav").string()});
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
        const ShowRun run = RunShow({"--data", dir.string(), "--offline", "--wav", wav.string()});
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
    const ShowRun run = RunShow({"--data", dir.string(), "--offline"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "Starting De-Toxification Process:\n"
                          "De-Zembrizing...........Done.\n"
                          "Have a nice withdrawl...\n");
}
