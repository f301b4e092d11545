// The live window under a virtual X server: what it shows matches the frame written offline.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/frame_image.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {
constexpr int WindowWidth = 960, WindowHeight = 720; // the window's first size

// A virtual X server of exactly the window's size, so a capture of its root is the window.
struct VirtualDisplay {
    pid_t Pid = -1;
    int Pipe = -1;
    std::string Name;

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        Pid = fork();
        if (Pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen =
                std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number, then a new line; the pipe stays open until it exits.
        Pipe = fds[0];
        std::string number;
        char c = 0;
        while (read(Pipe, &c, 1) == 1 && c != '\n')
            number += c;
        if (number.empty()) return false;
        Name = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
        if (Pipe >= 0) close(Pipe);
    }
};

// Captures the root window through ImageMagick as a binary PPM.
bool CaptureRoot(const std::string& display, RgbImage& image) {
    const std::string path = "/tmp/trox-window-capture.ppm";
    const std::string tool =
        std::system("command -v import-im6.q16 >/dev/null") == 0 ? "import-im6.q16" : "import";
    const std::string command =
        tool + " -display " + display + " -window root -depth 8 ppm:" + path + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> image.Width >> image.Height >> maxValue;
    file.get();
    if (magic != "P6" || maxValue != 255) return false;
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    file.read(reinterpret_cast<char*>(image.Pixels.data()),
              static_cast<std::streamsize>(image.Pixels.size()));
    return static_cast<bool>(file);
}

// The share of pixels that differ; scalers may place a row edge one pixel apart.
double Mismatch(const RgbImage& a, const RgbImage& b) {
    if (a.Width != b.Width || a.Height != b.Height) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.Pixels.size(); i += 3) {
        differ += a.Pixels[i] != b.Pixels[i] || a.Pixels[i + 1] != b.Pixels[i + 1] ||
                  a.Pixels[i + 2] != b.Pixels[i + 2];
    }
    return static_cast<double>(differ) / (a.Pixels.size() / 3);
}

void ShowFrames(int count) {
    for (int i = 0; i < count; ++i)
        WaitRetrace();
}

// Shows a known 320 x 200 Screen and then a known 640 x 480 screen in a real window, captures
// the window each time and returns the share of pixels that differ from the offline frame, as
// "<share> <share>", or what went wrong.
std::string ShowAndCompare(const std::string& displayName) {
    setenv("DISPLAY", displayName.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    auto backend = MakeSdlBackend(LiveOptions{}, error);
    if (!backend) return "no window: " + error;
    InstallPlatform(std::move(backend));

    // 320 x 200: blocks of 8 x 5 pixels in 256 colours of a known palette.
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
    const double vesa = Mismatch(live, ScaleFrame(CurrentDisplayFrame(), WindowWidth, WindowHeight));
    return std::to_string(vga) + " " + std::to_string(vesa);
}
} // namespace

TEST(Window, ShowsTheScreenThroughTheDacAsTheOfflineFrame) {
    if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start());

    // The window lives in a child process: the display libraries keep global state and
    // memory of their own to the end of a process, which the tests' own process should not.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        const std::string result = ShowAndCompare(display.Name);
        const ssize_t written = write(fds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string result;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << result;
    double vga = 1, vesa = 1;
    ASSERT_EQ(std::sscanf(result.c_str(), "%lf %lf", &vga, &vesa), 2) << result;
    EXPECT_LT(vga, 0.02);
    EXPECT_LT(vesa, 0.02);
}
