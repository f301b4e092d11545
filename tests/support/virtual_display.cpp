// A virtual X server for tests of the live window.
#include "support/virtual_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

// The child runs Xvfb with -displayfd pointing at the pipe's write end. The parent reads the
// display number from the read end.
bool VirtualDisplay::Start() {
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
        // If exec fails, the child ends here and the write end closes, so the parent reads nothing
        // and Start returns false.
        _exit(127);
    }
    // Closing the parent's write end lets a read see end of file once the child is gone.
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

// Start sets Pid even when it then fails, so a half-started server is still stopped and reaped.
VirtualDisplay::~VirtualDisplay() {
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
    if (Pipe >= 0) close(Pipe);
}

bool HasXvfb() {
    return std::system("command -v Xvfb >/dev/null") == 0;
}

bool CaptureRoot(const std::string& display, RgbImage& image) {
    // The process id keeps captures from parallel test processes apart.
    const std::string path = "/tmp/trox-window-capture-" + std::to_string(getpid()) + ".ppm";
    const std::string tool =
        std::system("command -v import-im6.q16 >/dev/null") == 0 ? "import-im6.q16" : "import";
    const std::string command =
        tool + " -display " + display + " -window root -depth 8 ppm:" + path + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> image.Width >> image.Height >> maxValue;
    // Skips the single whitespace byte between the header and the binary pixels.
    file.get();
    if (magic != "P6" || maxValue != 255) return false;
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    file.read(reinterpret_cast<char*>(image.Pixels.data()),
              static_cast<std::streamsize>(image.Pixels.size()));
    // A short pixel block leaves the stream failed.
    const bool ok = static_cast<bool>(file);
    std::remove(path.c_str());
    return ok;
}

// A pixel counts once if any channel differs; for example, 2 differing pixels of 4 give 0.5.
double Mismatch(const RgbImage& a, const RgbImage& b) {
    if (a.Width != b.Width || a.Height != b.Height) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.Pixels.size(); i += 3) {
        differ += a.Pixels[i] != b.Pixels[i] || a.Pixels[i + 1] != b.Pixels[i + 1] ||
                  a.Pixels[i + 2] != b.Pixels[i + 2];
    }
    return static_cast<double>(differ) / static_cast<double>(a.Pixels.size() / 3);
}
