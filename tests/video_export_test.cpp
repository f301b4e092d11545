// Video export from the outside: a stretch of the show written through ffmpeg and decoded back
// has the frames, frame rate, size and sound of the offline run, and every way ffmpeg or the
// path can fail is told in one line and leaves no file under the name asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/capture/offline_backend.h"
#include "platform/capture/png_file.h"
#include "platform/capture/yuv_frame.h"
#include "platform/shared/frame_image.h"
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
        const ShowRun run = RunTroxProgram(
            {"--data", DefaultShowData().string(), "--scene", Stretch, "--until", Stretch,
             "--frames", r.FramesDir.string(), "--raw", "--wav", (dir / "sound.wav").string(),
             "--timeline", (dir / "timeline.txt").string()});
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
        const ShowRun run = RunTroxProgram(arguments);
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
        {"Ctrl+C", out, "(sleep 2; kill -INT $$) & :", 130, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const ShowRun run = RunTroxProgram(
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

// The frames of .mp4 and .webm are made by the show as BT.709 limited-range YUV 4:2:0: each
// colour at its standard values, black bars where the video is wider than 4:3, and each chroma
// sample the average of the four pixels it covers.
TEST(VideoExport, LossyFramesAreBt709LimitedRangeYuv) {
    std::array<uint8_t, 768> dac{};
    const auto colour = [&](int index, uint8_t r, uint8_t g, uint8_t b) {
        dac[3 * index] = r;
        dac[3 * index + 1] = g;
        dac[3 * index + 2] = b;
    };
    colour(1, 63, 63, 63); // white
    colour(2, 63, 0, 0);   // red
    colour(3, 0, 63, 0);   // green
    colour(4, 0, 0, 63);   // blue
    struct Yuv {
        int Y, U, V;
        bool operator==(const Yuv&) const = default;
    };
    const Yuv black{16, 128, 128}, white{235, 128, 128}, red{63, 102, 240}, green{173, 42, 26},
        blue{32, 240, 118};

    // A 4 x 3 frame in a 12 x 6 video: a 2 x 2 block per pixel, two black columns each side.
    const std::array<uint8_t, 12> pixels = {0, 1, 2, 3, 4, 3, 2, 1, 1, 1, 4, 0};
    DisplayFrame frame{4, 3, pixels.data(), dac.data(), 0};
    std::vector<uint8_t> out(12 * 6 * 3 / 2);
    std::vector<uint16_t> scratch;
    ScaleFrameToYuv420(frame, 12, 6, FitFourThree(12, 6), out, scratch);
    const auto at = [&](int x, int y) {
        // Luma at (x, y), chroma of the 2 x 2 block it is in.
        const size_t chroma = static_cast<size_t>(y / 2) * 6 + static_cast<size_t>(x / 2);
        return Yuv{out[static_cast<size_t>(y) * 12 + x], out[72 + chroma], out[90 + chroma]};
    };
    const Yuv byIndex[] = {black, white, red, green, blue};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool bar = x < 2 || x >= 10;
            const Yuv expected =
                bar ? black : byIndex[pixels[static_cast<size_t>(y / 2) * 4 + (x - 2) / 2]];
            EXPECT_EQ(at(x, y), expected);
        }
    }

    // Pixels of their own size: a chroma sample over red and blue is their average, luma stays
    // each pixel's own.
    const std::array<uint8_t, 48> fine = {2, 4, 1, 1, 0, 0, 0, 0, 2, 4, 0, 1};
    frame = DisplayFrame{8, 6, fine.data(), dac.data(), 0};
    out.assign(8 * 6 * 3 / 2, 0);
    ScaleFrameToYuv420(frame, 8, 6, FitFourThree(8, 6), out, scratch);
    EXPECT_EQ((std::vector<int>{out[0], out[1], out[8], out[9]}),
              (std::vector<int>{red.Y, blue.Y, red.Y, blue.Y}));
    EXPECT_EQ(out[48], 171); // (102.3 + 240) / 2
    EXPECT_EQ(out[60], 179); // (240 + 117.7) / 2
    EXPECT_EQ(out[49], 128); // white and black average to no colour
    EXPECT_EQ(out[61], 128);

    // Text mode: all black.
    ScaleFrameToYuv420(DisplayFrame{}, 8, 6, FitFourThree(8, 6), out, scratch);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 48, [](uint8_t v) { return v == 16; }));
    EXPECT_TRUE(std::all_of(out.begin() + 48, out.end(), [](uint8_t v) { return v == 128; }));
}
