// A virtual X server for tests of the live window, and captures of what it shows.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/capture/png_file.h"

// The window's first size: the virtual screen is made exactly this size, so that a capture of
// its root is the window.
inline constexpr int WindowWidth = 960, WindowHeight = 720;

// An Xvfb server of the window's size, stopped when this goes.
struct VirtualDisplay {
    pid_t Pid = -1;
    int Pipe = -1;
    std::string Name; // ":N", for DISPLAY

    // Starts the server; false when it cannot.
    bool Start();
    ~VirtualDisplay();
};

// True when Xvfb is installed.
bool HasXvfb();
// Captures the root window of Display through ImageMagick. False when it cannot.
bool CaptureRoot(const std::string& display, RgbImage& image);
// The share of pixels that differ between A and B (1 when their sizes differ).
double Mismatch(const RgbImage& a, const RgbImage& b);
