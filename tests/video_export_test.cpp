// Video export from the outside: a stretch of the show written through ffmpeg and decoded back
// has the frames, frame rate, size and sound of the offline run, and every way ffmpeg or the
// path can fail is told in one line and leaves no file under the name asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/offline_backend.h"
#include "support/media_reader.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* Stretch = "opening.8"; // a short scene: the picture flying at the viewer

struct Reference {
    uint64_t First = 0; // the show frame the stretch begins with
    uint64_t Frames = 0;
    fs::path FramesDir; // its frames at their own size, as PNG
    std::vector<int16_t> Sound;
};

// The stretch rendered offline: frames at their own size, the sound as WAV.
const Reference& OfflineStretch() {
    static const Reference reference = [] {
        Reference r;
        const auto dir = FreshFolder("video-reference");
        r.FramesDir = dir / "frames";
        const ShowRun run =
            RunShow({"--data", DefaultShowData().string(), "--scene", Stretch, "--until", Stretch,
                     "--frames", r.FramesDir.string(), "--raw", "--wav",
                     (dir / "sound.wav").string(), "--timeline", (dir / "timeline.txt").string()});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        const auto scenes = TimelineScenes(ReadTimeline(dir / "timeline.txt"));
        const TimelineScene* scene = FindScene(scenes, Stretch);
        if (scene == nullptr) return r;
        r.First = scene->Begin.Frame;
        r.Frames = scene->End.Frame - scene->Begin.Frame;
        const std::vector<uint8_t> wav = ReadFile(dir / "sound.wav");
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            r.Sound.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8));
        return r;
    }();
    return reference;
}

// Frame Index of the stretch as the offline run wrote it, at its own size.
RgbImage OfflineFrame(const Reference& reference, uint64_t index) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(reference.FramesDir / OfflineFrameName(reference.First + index), image));
    return image;
}

// The part of Image inside Rect.
RgbImage Crop(const RgbImage& image, int x, int y, int width, int height) {
    RgbImage part;
    part.Width = width;
    part.Height = height;
    for (int row = y; row < y + height; ++row) {
        const auto start = image.Pixels.begin() + (static_cast<size_t>(row) * image.Width + x) * 3;
        part.Pixels.insert(part.Pixels.end(), start, start + width * 3);
    }
    return part;
}

bool AllDark(const RgbImage& image) {
    for (uint8_t value : image.Pixels)
        if (value > 24) return false;
    return true;
}

// The names in Dir: nothing half-written may be left there.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(VideoExport, AStretchDecodesBackAsTheOfflineFramesAndSound) {
    if (!HasFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const Reference& reference = OfflineStretch();
    ASSERT_GT(reference.Frames, 10u);
    ASSERT_EQ(reference.Sound.size(), reference.Frames * 630 * 2);
    const uint64_t last = reference.Frames - 1;

    struct Case {
        const char* File;
        const char* Size; // nullptr: the default
        int Width, Height;
        double LeastPsnr; // how close each frame must be: the codec's loss
        bool ExactSound;
    };
    const Case cases[] = {
        {"stretch.mkv", nullptr, 960, 720, 1000, true}, // lossless
        {"stretch.mp4", nullptr, 960, 720, 30, false},
        {"stretch.webm", "1280x720", 1280, 720, 28, false}, // wider: the picture keeps 4:3
    };
    const auto dir = FreshFolder("video-export");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const fs::path video = dir / c.File;
        std::vector<std::string> arguments = {"--data",  DefaultShowData().string(),
                                              "--scene", Stretch,
                                              "--until", Stretch,
                                              "--video", video.string()};
        if (c.Size != nullptr) arguments.insert(arguments.end(), {"--video-size", c.Size});
        const ShowRun run = RunShow(arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find("trox: wrote " + video.string()), std::string::npos)
            << run.Output;

        EXPECT_EQ(ProbeStream(video, "v", "r_frame_rate"), "70/1");
        const DecodedVideo decoded = DecodeVideo(video, {0, last / 2, last});
        EXPECT_EQ(decoded.Width, c.Width);
        EXPECT_EQ(decoded.Height, c.Height);
        EXPECT_EQ(decoded.Frames, reference.Frames);
        // The picture: the largest 4:3 rectangle, each pixel the frame's pixel under it.
        const int pictureWidth = c.Height * 4 / 3, left = (c.Width - pictureWidth) / 2;
        for (const auto& [index, frame] : decoded.Kept) {
            SCOPED_TRACE("frame " + std::to_string(index));
            const RgbImage expected =
                ScaleNearest(OfflineFrame(reference, index), pictureWidth, c.Height);
            EXPECT_GE(Psnr(expected, Crop(frame, left, 0, pictureWidth, c.Height)), c.LeastPsnr);
            if (left > 0) {
                EXPECT_TRUE(AllDark(Crop(frame, 0, 0, left - 8, c.Height)));
                EXPECT_TRUE(AllDark(Crop(frame, left + pictureWidth + 8, 0, left - 8, c.Height)));
            }
        }

        // The sound: 630 samples a frame, exactly those of the offline run when lossless.
        const std::vector<int16_t> sound = DecodeAudio(video);
        if (c.ExactSound) {
            EXPECT_TRUE(sound == reference.Sound) << sound.size() << " samples";
        } else {
            // A lossy codec pads to its own blocks: within a few of them.
            const double seconds = static_cast<double>(sound.size()) / 2 / 44100;
            EXPECT_NEAR(seconds, static_cast<double>(reference.Frames) / 70, 0.05);
        }
    }
    // Only the videos are left: no temporary files.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"stretch.mkv", "stretch.mp4", "stretch.webm"}));
    fs::remove_all(dir);
}

TEST(VideoExport, FailuresSayWhyInOneLineAndLeaveNoFileUnderTheName) {
    if (!HasFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const auto dir = FreshFolder("video-failures");
    const auto tools = dir / "tools";
    for (const char* name : {"bare", "killed", "failing"})
        fs::create_directories(tools / name);
    // A PATH without ffmpeg still runs the show through env.
    fs::create_symlink("/usr/bin/env", tools / "bare" / "env");
    const auto script = [](const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    };
    // An ffmpeg killed while it reads, and one that fails at once with its own message.
    script(tools / "killed" / "ffmpeg", "head -c 3000000 >/dev/null\nkill -KILL $$\n");
    script(tools / "failing" / "ffmpeg",
           "echo \"[libx264 @ 0x1] broken\" >&2\necho \"Unknown encoder 'libx264'\" >&2\nexit 1\n");
    WriteFile(dir / "a-file", {1});
    fs::create_directories(dir / "taken.mp4");

    struct Case {
        const char* What;
        std::string Video;
        std::string Limit;
        int ExitCode;
        std::vector<std::string> Says;
    };
    const std::string out = (dir / "out.mp4").string();
    const Case cases[] = {
        {"no ffmpeg",
         out,
         "export PATH=" + (tools / "bare").string(),
         1,
         {"needs the ffmpeg program"}},
        {"a path under a file",
         (dir / "a-file" / "x.mp4").string(),
         "",
         1,
         {"cannot write", "Not a directory"}},
        {"a path that is a directory", (dir / "taken.mp4").string(), "", 1, {"is a directory"}},
        {"ffmpeg killed",
         out,
         "export PATH=" + (tools / "killed").string() + ":$PATH",
         1,
         {"ffmpeg was killed"}},
        {"ffmpeg failing",
         out,
         "export PATH=" + (tools / "failing").string() + ":$PATH",
         1,
         {"ffmpeg failed (exit code 1): Unknown encoder 'libx264'"}},
        {"a full disk", out, "ulimit -f 300", 1, {"ffmpeg failed", "File too large"}},
        {"Ctrl+C", out, "(sleep 4; kill -INT $$) & :", 130, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const ShowRun run = RunShow(
            {"--data", DefaultShowData().string(), "--video", c.Video, "--until", "opening.4"},
            c.Limit);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
        for (const std::string& words : c.Says)
            EXPECT_NE(run.Output.find(words), std::string::npos) << run.Output;
        if (!c.Says.empty()) {
            // One line, and the show's farewell does not follow a failure.
            EXPECT_EQ(run.Output.rfind("trox: ", 0), 0u) << run.Output;
            EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
        }
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"a-file", "taken.mp4", "tools"}));
    }
    fs::remove_all(dir);
}
