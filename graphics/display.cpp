// The video mode and the 640 x 480 screen's display memory.
#include "graphics/display.h"

#include <cstring>

#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/platform.h"

VideoMode CurrentVideoMode = VideoMode::Text;
std::array<uint8_t, VesaBytes> VesaMemory{};

void SetVideoMode(VideoMode mode) {
    CurrentVideoMode = mode;
    if (mode == VideoMode::Vga320x200) {
        std::memset(Screen.Bytes, 0, PageBytes);
        LoadDefaultPalette();
    } else if (mode == VideoMode::Vesa640x480) {
        VesaMemory.fill(0);
    }
    PlatformVideoModeChanged(mode);
}
