// The video mode and the 640 x 480 screen's display memory.
#include "graphics/display.h"

#include <cstring>

#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/platform.h"

std::array<uint8_t, VesaBytes> VesaMemory{};
GraphicsState Graphics;

namespace {
// The DAC as the platform reads it: 256 x (red, green, blue).
static_assert(sizeof(Rgb6) == 3 && sizeof(Dac) == 768);

// Text mode gives 0, which CurrentDisplayFrame and TellDisplayMode pass on to the platform as the
// size.
int ModeWidth(VideoMode mode) {
    return mode == VideoMode::Vga320x200    ? ScreenWidth
           : mode == VideoMode::Vesa640x480 ? VesaWidth
                                            : 0;
}
int ModeHeight(VideoMode mode) {
    return mode == VideoMode::Vga320x200    ? ScreenHeight
           : mode == VideoMode::Vesa640x480 ? VesaHeight
                                            : 0;
}
} // namespace

void SetVideoMode(VideoMode mode) {
    // Stored before TellDisplayMode so the platform is told the new mode's size; text mode clears
    // nothing and keeps the DAC.
    CurrentVideoMode = mode;
    if (mode == VideoMode::Vga320x200) {
        std::memset(Screen.Bytes, 0, PageBytes);
        LoadDefaultPalette();
    } else if (mode == VideoMode::Vesa640x480) {
        VesaMemory.fill(0);
    }
    TellDisplayMode();
}

void TellDisplayMode() {
    Platform().DisplayModeChanged(ModeWidth(CurrentVideoMode), ModeHeight(CurrentVideoMode));
}

void WaitRetrace() {
    // The frame goes out numbered with FramesShown before the increment, so the first frame shown
    // is number 0.
    EndDisplayFrame(CurrentDisplayFrame());
    ++FramesShown;
}

DisplayFrame CurrentDisplayFrame() {
    DisplayFrame frame;
    frame.Width = ModeWidth(CurrentVideoMode);
    frame.Height = ModeHeight(CurrentVideoMode);
    // Text mode gives a 0 x 0 frame with null pixels; the DAC is passed all the same.
    frame.Pixels = CurrentVideoMode == VideoMode::Vga320x200    ? Screen.Bytes
                   : CurrentVideoMode == VideoMode::Vesa640x480 ? VesaMemory.data()
                                                                : nullptr;
    // The size check above makes the DAC read as 768 bytes, 256 red, green, blue triples.
    frame.Dac = reinterpret_cast<const uint8_t*>(Dac.data());
    frame.Number = FramesShown;
    return frame;
}
