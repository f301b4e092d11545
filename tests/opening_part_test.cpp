// The opening part run in-process on the default data and watched at every display frame: the
// title's fades, the logo's words, the kaleidoscope, the shutter, and the state it leaves.
#include <gtest/gtest.h>

#include "assets_fixtures.h"
#include "object3d_bytes.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/tables.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/capture/offline_backend.h"
#include "platform/platform.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/opening/opening_part.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "sound/music.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace {
// One ended display frame as the watcher sees it: the picture and DAC handed to the platform,
// the scene, FrameCount, and the player record as last fetched.
struct SeenFrame {
    const DisplayFrame& Frame;
    std::string Scene;
    uint32_t FrameCount = 0;
    PlayerInfoRecord Info;
};
using Watcher = std::function<void(const SeenFrame&)>;

// The offline backend with a watcher in front of every frame end.
struct WatchingBackend final : PlatformBackend {
    std::unique_ptr<PlatformBackend> Real;
    Watcher Watch;

    void DisplayModeChanged(int width, int height) override {
        Real->DisplayModeChanged(width, height);
    }
    void EndFrame(const DisplayFrame& frame) override {
        Watch({frame, CurrentSceneId(), FrameCount.load(), PlayerInfo});
        Real->EndFrame(frame);
    }
    void Delay(int milliseconds) override { Real->Delay(milliseconds); }
    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override {
        return Real->OpenAudio(wanted);
    }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Real->StartAudio(source, rate, framesPassed);
    }
    void CloseAudio() override { Real->CloseAudio(); }
    uint64_t HeardSample() override { return Real->HeardSample(); }
};

struct OpeningPartRun : ::testing::Test {
    // Runs the opening part as the program entry does, with "/B", watching every frame.
    static void RunOpening(Watcher watch, const std::filesystem::path& data = DefaultShowData()) {
        ResetShow();
        DataDirectory = data;
        std::string error;
        auto backend = std::make_unique<WatchingBackend>();
        backend->Real = MakeOfflineBackend({}, error);
        ASSERT_NE(backend->Real, nullptr) << error;
        backend->Watch = std::move(watch);
        InstallPlatform(std::move(backend));
        AllowEscape = true;
        HookKeyboard();
        FaceFraction = 1.0;
        BuildTrigTables();
        BuildObjTables();
        OpeningPart();
    }

    void TearDown() override {
        UnhookKeyboard();
        SoundClose();
        DoneGraphics();
        InstallPlatform(nullptr);
    }

    // Esc, as the window hands it over.
    static void PressEsc() {
        DeliverKey(EscScanCode);
        DeliverKey(EscScanCode | 0x80);
    }
};

using DacCopy = std::array<uint8_t, 768>;
DacCopy CopyDac(const DisplayFrame& frame) {
    DacCopy dac;
    std::copy(frame.Dac, frame.Dac + 768, dac.begin());
    return dac;
}

// True when every pixel of the frame shows as black through its DAC.
bool AllBlack(const DisplayFrame& frame) {
    for (int i = 0; i < frame.Width * frame.Height; ++i) {
        const uint8_t* c = frame.Dac + 3 * frame.Pixels[i];
        if (c[0] != 0 || c[1] != 0 || c[2] != 0) return false;
    }
    return true;
}

uint8_t Pixel(const DisplayFrame& frame, int x, int y) {
    return frame.Pixels[y * frame.Width + x];
}

// True when the frame differs from Page3 somewhere in the rectangle.
bool DiffersFromPage3(const DisplayFrame& frame, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (Pixel(frame, x, y) != Page3.Bytes[y * 320 + x]) return true;
    return false;
}
} // namespace

TEST_F(OpeningPartRun, RunsItsScenesOnTheMusicAndLeavesTheShowAsTheMainPartExpects) {
    std::map<uint32_t, DacCopy> titleDac; // scene 1, by FrameCount
    int titleFrames = 0;
    bool titleAt640 = true;
    bool firstScrollFrameSeen = false, firstScrollFrameBlack = false;
    int logoFrames = 0, wordsChecked[2][2] = {};
    int waterFrames = 0, shapeFrames = 0;
    bool shutterShut = false, shutterOpen = false;
    std::vector<std::string> problems;
    PlayerInfoRecord composedWith; // the record the pass being shown drew with, where it drew
                                   // with the one fetched at the end of the pass before
    RunOpening([&](const SeenFrame& seen) {
        const DisplayFrame& frame = seen.Frame;
        const std::string at = seen.Scene + " frame " + std::to_string(frame.Number);
        const PlayerInfoRecord previous = composedWith;
        composedWith = seen.Info;
        if (seen.Scene == "opening.1") {
            ++titleFrames;
            titleAt640 = titleAt640 && frame.Width == 640 && frame.Height == 480;
            titleDac[seen.FrameCount] = CopyDac(frame);
        } else if (seen.Scene == "opening.2" && !firstScrollFrameSeen) {
            // The 320 x 200 screen comes back cleared: nothing of the title picture is left.
            firstScrollFrameSeen = true;
            firstScrollFrameBlack = frame.Width == 320 && AllBlack(frame);
        } else if (seen.Scene == "opening.3") {
            // The first loop draws with the record fetched at the end of the pass before (or,
            // on its first pass, just before it: the same frame's); the second loop fetches
            // first. The first loop's last pass is the one that fetches position 5.
            const bool firstLoop = logoFrames == 0 || previous.Position <= 4;
            const PlayerInfoRecord& used = logoFrames == 0 || !firstLoop ? seen.Info : previous;
            ++logoFrames;
            const bool anExpected = firstLoop ? used.Position > 3 && used.Row > 16
                                              : used.Position == 5 && used.Row < 16;
            const bool productionExpected = firstLoop ? used.Position > 3 && used.Row > 47
                                                      : used.Position == 5 && used.Row < 47;
            if (DiffersFromPage3(frame, 140, 0, 200, 40) != anExpected)
                problems.push_back(at + ": \"An\" " + (anExpected ? "missing" : "shown"));
            if (DiffersFromPage3(frame, 100, 165, 319, 199) != productionExpected)
                problems.push_back(at + ": \"Production\" " +
                                   (productionExpected ? "missing" : "shown"));
            if (used.Row == 16 || used.Row == 17) ++wordsChecked[firstLoop ? 0 : 1][0];
            if (used.Row == 47 || used.Row == 48) ++wordsChecked[firstLoop ? 0 : 1][1];
        } else if (seen.Scene == "opening.5") {
            // Fetched at the start of its own pass.
            ++waterFrames;
            bool symmetric = true, water = true, shape = false;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const uint8_t c = Pixel(frame, x, y);
                    symmetric =
                        symmetric && c == Pixel(frame, 319 - x, y) && c == Pixel(frame, x, 199 - y);
                    // Columns 0 and 319 keep what the page held (the quadrant starts at 1).
                    if (x == 0 || x == 319) continue;
                    water = water && c >= 128;
                    shape = shape || c < 128;
                }
            }
            if (seen.Info.Position < 12 && !(symmetric && water))
                problems.push_back(at + ": kaleidoscope not symmetric water before position 12");
            if (seen.Info.Position >= 12 && shape) ++shapeFrames;
        } else if (seen.Scene == "opening.6" && previous.Position == 15) {
            if (previous.Row == 0) {
                shutterShut = true;
                if (!AllBlack(frame)) problems.push_back(at + ": shutter open at row 0");
            }
            if (previous.Row == 63) {
                shutterOpen = true;
                bool edgesBlack = true, inside = false;
                for (int y = 0; y < 200; ++y) {
                    for (int x = 0; x < 320; ++x) {
                        const bool edge = x == 0 || x == 319 || y == 0 || y == 199;
                        if (edge)
                            edgesBlack = edgesBlack && Pixel(frame, x, y) == 0;
                        else
                            inside = inside || Pixel(frame, x, y) != 0;
                    }
                }
                if (!edgesBlack || !inside)
                    problems.push_back(at + ": shutter not down to the edges at row 63");
            }
        }
    });
    // The first few are enough to see what is wrong.
    for (size_t i = 0; i < problems.size() && i < 10; ++i)
        ADD_FAILURE() << problems[i];
    EXPECT_TRUE(problems.empty()) << problems.size() << " frames wrong";

    // The title: 362 frames on the 640 x 480 screen, faded by the frame count alone.
    EXPECT_EQ(titleFrames, 362);
    EXPECT_TRUE(titleAt640);
    ASSERT_EQ(titleDac.size(), 362u);
    EXPECT_EQ(titleDac.begin()->first, 0u);
    EXPECT_TRUE(
        std::all_of(titleDac[0].begin(), titleDac[0].end(), [](uint8_t c) { return c == 0; }));
    EXPECT_NE(titleDac[61], titleDac[62]);
    for (uint32_t n = 63; n <= 301; ++n)
        ASSERT_EQ(titleDac[n], titleDac[62]) << "frame count " << n;
    EXPECT_EQ(titleDac[302], titleDac[61]); // 363 - 302
    EXPECT_EQ(titleDac[361], titleDac[2]);  // the last frame shown, brightness 2
    EXPECT_TRUE(firstScrollFrameBlack);

    // Every pass of the logo was checked, both words on both sides of their rows.
    EXPECT_GT(logoFrames, 100);
    for (auto& loop : wordsChecked)
        for (int checked : loop)
            EXPECT_GT(checked, 0);
    EXPECT_GT(waterFrames, 100);
    EXPECT_GT(shapeFrames, 100);
    EXPECT_TRUE(shutterShut);
    EXPECT_TRUE(shutterOpen);

    // What the part leaves behind.
    EXPECT_EQ(FaceFraction, 1.0);
    EXPECT_TRUE(SkipLastFace);
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(CurrentVideoMode, VideoMode::Vga320x200);
    EXPECT_NE(Page1.Bytes, nullptr);
    EXPECT_NE(Page3.Bytes, nullptr);
    // The frame synchronisation is stopped: frames pass, the count stays.
    const uint32_t count = FrameCount;
    WaitRetrace();
    EXPECT_EQ(FrameCount, count);
}

TEST_F(OpeningPartRun, EscKeepsTheLastBuildUpOnlyWhenNoLaterPassResetsIt) {
    // Esc in position 15 ends the shutter scene; the lit mask's one pass then draws outside
    // position 19 and sets the whole mask again. Esc in position 19 ends the lit mask while it
    // builds up: its last Row / 63 stays.
    for (const uint16_t escPosition : {15, 19}) {
        SCOPED_TRACE(escPosition);
        const std::string escScene = escPosition == 15 ? "opening.6" : "opening.7";
        bool pressed = false;
        std::map<std::string, int> frames;
        double lastBuildUp = -1;
        PlayerInfoRecord composedWith;
        RunOpening([&](const SeenFrame& seen) {
            ++frames[seen.Scene];
            if (seen.Scene == "opening.7") lastBuildUp = composedWith.Row / 63.0;
            composedWith = seen.Info;
            if (!pressed && seen.Scene == escScene && seen.Info.Position == escPosition &&
                seen.Info.Row >= 20) {
                pressed = true;
                PressEsc();
            }
        });
        ASSERT_TRUE(pressed);
        EXPECT_EQ(frames["opening.8"], 0);
        EXPECT_FALSE(KeyPressed());
        if (escPosition == 15) {
            EXPECT_EQ(frames["opening.7"], 1);
            EXPECT_EQ(FaceFraction, 1.0);
        } else {
            EXPECT_GT(frames["opening.7"], 1);
            EXPECT_GT(lastBuildUp, 0.0);
            EXPECT_LT(lastBuildUp, 1.0);
            EXPECT_EQ(FaceFraction, lastBuildUp);
        }
        TearDown();
    }
}

TEST_F(OpeningPartRun, DataThatLeavesTheScreenIsDrawnInsideThePages) {
    // Objects far larger than the screen turning at every angle, a font whose words run off
    // the bottom, pictures of noise and pictures of a few pixels: every write stays inside
    // its Page, and the bytes past each page stay 0.
    const auto data = FreshFolder("opening-wild-data");
    for (const auto& entry : std::filesystem::directory_iterator(DefaultShowData()))
        std::filesystem::copy_file(entry.path(), data / entry.path().filename());
    uint32_t seed = 11;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<Point3> vertices;
    std::vector<Tri> faces;
    for (int i = 0; i < 80; ++i)
        vertices.push_back({static_cast<int>(next() % 2001) - 1000,
                            static_cast<int>(next() % 2001) - 1000,
                            static_cast<int>(next() % 2001) - 1000});
    for (int i = 0; i < 300; ++i)
        faces.push_back({static_cast<int>(next() % 80), static_cast<int>(next() % 80),
                         static_cast<int>(next() % 80)});
    for (const char* object : {"doe.o3d", "mask.o3d"})
        WriteFile(data / object, ObjectBytes(vertices, faces));

    std::vector<uint8_t> noise(320 * 200);
    for (uint8_t& pixel : noise)
        pixel = static_cast<uint8_t>(next() % 192); // one byte each: the file stays under 64 KiB
    for (const char* picture : {"zembre.pcx", "wiz64.pcx", "stone2.pcx", "phong161.pcx"})
        WriteFile(data / picture, fixtures::MakePcx(0, 0, 319, 199, fixtures::EncodePixels(noise)));
    for (const char* picture : {"odg.pcx", "water5.pcx", "trox2.pcx"})
        WriteFile(data / picture,
                  fixtures::MakePcx(3, 5, 4, 6, fixtures::EncodePixels({254, 1, 2, 254})));
    std::vector<fixtures::GlyphSpec> glyphs;
    for (const char c : std::string("AnProductin"))
        glyphs.push_back(fixtures::MakeGlyph(static_cast<uint8_t>(c), 60, 50,
                                             [](int col, int row) { return (col + row) % 17; }));
    WriteFile(data / "font4.fnt", fixtures::MakeFont(50, glyphs));

    int frames = 0;
    RunOpening([&](const SeenFrame&) { ++frames; }, data);
    EXPECT_GT(frames, 5000);
    for (const Surface page : {Page1, Page2, Page3, Screen})
        EXPECT_TRUE(std::all_of(page.Bytes + PageBytes, page.Bytes + SegmentBytes,
                                [](uint8_t b) { return b == 0; }));
}
