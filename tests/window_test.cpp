// The live window under a virtual X server: what it shows matches the frame written offline;
// the window's own keys (overlay, screenshot, pause) work on the window and never on the show;
// a window started with standard error closed plays.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/capture/png_file.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/shared/frame_image.h"
#include "support/child_process.h"
#include "support/media_reader.h"
#include "support/quick_show.h"
#include "support/show_runner.h"
#include "support/virtual_display.h"

namespace {
void ShowFrames(int count) {
    for (int i = 0; i < count; ++i)
        WaitRetrace();
}

// Points SDL at the virtual display and installs the window's backend.
std::string OpenWindow(const std::string& displayName, const LiveOptions& options) {
    setenv("DISPLAY", displayName.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = MakeSdlBackend(options, error);
    if (!backend) return "no window: " + error;
    InstallPlatform(std::move(backend));
    return {};
}

// 320 x 200: blocks of 8 x 5 pixels in 256 colours of a known palette.
void ShowKnownScreen() {
    SetVideoMode(VideoMode::Vga320x200);
    for (int i = 0; i < 256; ++i) {
        SetColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i & 63),
                 static_cast<uint8_t>((i * 7) & 63), static_cast<uint8_t>(63 - (i & 63)));
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                     static_cast<uint8_t>((x / 8) * 13 + (y / 5) * 7), Screen);
        }
    }
    ShowFrames(20);
}

// Shows a known 320 x 200 Screen and then a known 640 x 480 screen in a real window, captures
// the window each time and returns the share of pixels that differ from the offline frame, as
// "<share> <share>", or what went wrong.
std::string ShowAndCompare(const std::string& displayName) {
    if (std::string error = OpenWindow(displayName, LiveOptions{}); !error.empty()) return error;
    ShowKnownScreen();
    RgbImage live;
    if (!CaptureRoot(displayName, live)) return "no capture";
    const double vga = Mismatch(live, ScaleFrame(CurrentDisplayFrame(), WindowWidth, WindowHeight));

    // 640 x 480 through the same DAC.
    SetVideoMode(VideoMode::Vesa640x480);
    for (size_t i = 0; i < VesaMemory.size(); ++i) {
        VesaMemory[i] = static_cast<uint8_t>((i % 640) / 16 + (i / 640) / 12 * 5);
    }
    ShowFrames(20);
    if (!CaptureRoot(displayName, live)) return "no capture";
    const double vesa =
        Mismatch(live, ScaleFrame(CurrentDisplayFrame(), WindowWidth, WindowHeight));
    return std::to_string(vga) + " " + std::to_string(vesa);
}
} // namespace

TEST(Window, ShowsTheScreenThroughTheDacAsTheOfflineFrame) {
    if (!HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start());
    const ChildRun run = RunInChild([&] { return ShowAndCompare(display.Name); });
    ASSERT_TRUE(run.Ended) << run.Result;
    double vga = 1, vesa = 1;
    ASSERT_EQ(std::sscanf(run.Result.c_str(), "%lf %lf", &vga, &vesa), 2) << run.Result;
    EXPECT_LT(vga, 0.02);
    EXPECT_LT(vesa, 0.02);
}

namespace {
// A key pressed and let go in the window, as the window system would report it.
void PressKey(SDL_Scancode code, uint16_t modifiers = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
}

std::vector<uint8_t> KeysSeen;
void SeeKey(uint8_t code) {
    KeysSeen.push_back(code);
}
std::atomic<int> FramesCounted{0};
void CountFrame() {
    ++FramesCounted;
}

// The share of pixels inside (In) or outside the rectangle X, Y, Width, Height that differ.
double MismatchIn(const RgbImage& a, const RgbImage& b, bool in, int x, int y, int w, int h) {
    size_t differ = 0, count = 0;
    for (int row = 0; row < a.Height; ++row) {
        for (int column = 0; column < a.Width; ++column) {
            if ((row >= y && row < y + h && column >= x && column < x + w) != in) continue;
            const size_t at = (static_cast<size_t>(row) * a.Width + column) * 3;
            ++count;
            differ += std::memcmp(&a.Pixels[at], &b.Pixels[at], 3) != 0;
        }
    }
    return count == 0 ? 1.0 : static_cast<double>(differ) / static_cast<double>(count);
}

// A music that counts what is taken from it.
struct Tone final : AudioSource {
    std::atomic<uint64_t> Taken{0};
    void Mix(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < 2 * frames; ++i)
            stereo[i] = static_cast<int16_t>((i & 64) ? 800 : -800);
        Taken += frames;
    }
};

// The overlay, a screenshot and a pause in a real window. Returns "name value" lines.
std::string UseTheWindowKeys(const std::string& displayName, const std::filesystem::path& shots) {
    LiveOptions options;
    options.ScreenshotDir = shots;
    if (std::string error = OpenWindow(displayName, options); !error.empty()) return error;
    SetKeyCallback(SeeKey);
    std::ostringstream out;
    ShowKnownScreen();
    RgbImage plain, overlay, hidden, paused;
    if (!CaptureRoot(displayName, plain)) return "no capture";
    const std::vector<uint8_t> screen(Screen.Bytes, Screen.Bytes + PageBytes);
    const std::vector<uint8_t> dac(reinterpret_cast<const uint8_t*>(Dac.data()),
                                   reinterpret_cast<const uint8_t*>(Dac.data()) + 768);

    // F1: the overlay over the picture, telling what the show handed over.
    ShowStatus status;
    std::strcpy(status.SceneId.data(), "main.5");
    std::strcpy(status.SceneTitle.data(), "wavy cross");
    status.FrameCount = 1234;
    status.Position = 41;
    status.Row = 17;
    status.ChannelCount = 8;
    for (int c = 0; c < 8; ++c)
        status.Meters[c] = static_cast<uint8_t>(8 * c);
    PublishShowStatus(status);
    PressKey(SDL_SCANCODE_F1);
    ShowFrames(5);
    if (!CaptureRoot(displayName, overlay)) return "no capture";
    out << "overlay-in " << MismatchIn(plain, overlay, true, 8, 8, 374, 200) << "\n";
    out << "overlay-out " << MismatchIn(plain, overlay, false, 0, 0, 390, 216) << "\n";
    out << "screen-kept " << (std::memcmp(screen.data(), Screen.Bytes, PageBytes) == 0) << "\n";
    out << "dac-kept " << (std::memcmp(dac.data(), Dac.data(), 768) == 0) << "\n";

    // F12 with the overlay on: the frame shown, as the offline backend writes it.
    PressKey(SDL_SCANCODE_F12);
    ShowFrames(2);
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        if (entry.path().filename().string().rfind("frame_", 0) != 0) continue;
        ++pictures;
        RgbImage shot;
        out << "shot-read " << ReadPng(entry.path(), shot) << "\n";
        const RgbImage offline = CaptureFrame(CurrentDisplayFrame(), true);
        out << "shot-equal " << (shot.Width == offline.Width && shot.Pixels == offline.Pixels)
            << "\n";
    }
    out << "shots " << pictures << "\n";

    // F1 again: the window is as it was.
    PressKey(SDL_SCANCODE_F1);
    ShowFrames(5);
    if (!CaptureRoot(displayName, hidden)) return "no capture";
    out << "overlay-gone " << Mismatch(plain, hidden) << "\n";

    // P with music playing: the music and the frames stop until P again, then go on where
    // they were, with no frame skipped.
    if (!Platform().OpenAudio(AudioFormat{})) return "no audio output";
    Tone tone;
    Platform().StartAudio(&tone, 44100);
    SetFrameCallback(CountFrame);
    ShowFrames(35);
    PressKey(SDL_SCANCODE_P);
    std::atomic<uint64_t> takenPaused{0}, takenLater{0};
    std::atomic<int> framesPaused{0}, framesLater{0};
    std::thread resume([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        takenPaused = tone.Taken.load();
        framesPaused = FramesCounted.load();
        CaptureRoot(displayName, paused);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        takenLater = tone.Taken.load();
        framesLater = FramesCounted.load();
        PressKey(SDL_SCANCODE_PAUSE);
    });
    const auto start = std::chrono::steady_clock::now();
    ShowFrames(10);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    resume.join();
    out << "pause-seconds " << seconds << "\n";
    out << "pause-frames " << framesLater - framesPaused << "\n";
    out << "pause-taken " << takenLater - takenPaused << "\n";
    out << "paused-tag-in " << MismatchIn(hidden, paused, true, 8, 8, 90, 40) << "\n";
    out << "paused-tag-out " << MismatchIn(hidden, paused, false, 0, 0, 100, 50) << "\n";

    // Esc reaches the show's keys; the window's own keys never do.
    PressKey(SDL_SCANCODE_ESCAPE);
    PressKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    PressKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    for (SDL_Scancode key :
         {SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_PAGEDOWN,
          SDL_SCANCODE_RIGHT, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_LEFT, SDL_SCANCODE_HOME})
        PressKey(key);
    ShowFrames(3);
    out << "keys";
    for (uint8_t code : KeysSeen)
        out << ' ' << static_cast<int>(code);
    out << "\n";
    SetFrameCallback(nullptr);
    SetKeyCallback(nullptr);
    Platform().StartAudio(nullptr, 0);
    InstallPlatform(nullptr);
    return out.str();
}
} // namespace

TEST(Window, OverlayScreenshotAndPauseAreTheWindowsAndLeaveTheShowAlone) {
    if (!HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start());
    const auto shots =
        std::filesystem::temp_directory_path() / ("trox-test-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(shots);
    const ChildRun run = RunInChild([&] { return UseTheWindowKeys(display.Name, shots); });
    ASSERT_TRUE(run.Ended) << run.Result;
    std::map<std::string, std::string> said;
    std::istringstream in(run.Result);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        said[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    const auto number = [&](const char* name) { return std::atof(said[name].c_str()); };
    // The overlay covers its corner of the window, and only the window.
    EXPECT_GT(number("overlay-in"), 0.3) << run.Result;
    EXPECT_LT(number("overlay-out"), 0.005) << run.Result;
    EXPECT_EQ(said["screen-kept"], "1");
    EXPECT_EQ(said["dac-kept"], "1");
    EXPECT_LT(number("overlay-gone"), 0.005) << run.Result;
    // One screenshot, the offline frame exactly, overlay or not.
    EXPECT_EQ(said["shots"], "1") << run.Result;
    EXPECT_EQ(said["shot-read"], "1");
    EXPECT_EQ(said["shot-equal"], "1");
    EXPECT_NE(run.Errors.find("trox: screenshot of frame "), std::string::npos) << run.Errors;
    // Paused for 0.6 s: the frames waited and no music was taken; a tag said so on the window.
    EXPECT_GT(number("pause-seconds"), 0.55) << run.Result;
    EXPECT_EQ(said["pause-frames"], "0") << run.Result;
    EXPECT_EQ(said["pause-taken"], "0") << run.Result;
    EXPECT_GT(number("paused-tag-in"), 0.1) << run.Result;
    EXPECT_LT(number("paused-tag-out"), 0.005) << run.Result;
    // Only Esc, pressed and let go, reached the show's keys.
    EXPECT_EQ(said["keys"], "1 129") << run.Result;
    std::filesystem::remove_all(shots);
}

// The window started with standard error closed: /dev/null takes descriptor 2 first, so the
// display connection never gets it (where it did, quieting standard error cut the display off:
// exit 1 and no word). The show plays its frames and ends as it should.
TEST(Window, PlaysWithStandardErrorClosed) {
    if (!HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = QuickShowData("stderr-closed");
    WriteFile(data / "trox.cfg", SoundConfigFile(4));
    // A shell closes it for the show alone; what the show writes on standard output is caught.
    const std::string show = "DISPLAY=" + display.Name + " SDL_AUDIODRIVER=dummy exec " +
                             Quote(TROX_SHOW_TOOL) + " --data " + Quote(data.string()) +
                             " --max-frames 20 </dev/null 2>&-";
    const ShowRun run = RunShellCommand("sh -c " + Quote(show));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    std::filesystem::remove_all(data);
}
