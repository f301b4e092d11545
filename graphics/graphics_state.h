// The graphics' show state in one record: the video mode, the DAC and the last picture's
// palette, the frame number, the 640 x 480 screen's bank window, and whether page drawing is
// skipped. One assignment of a fresh record puts all of it back as the program starts (a jump
// back, a --loop round), so a field added here cannot be forgotten there.
//
// The show's code names each piece as the old program did (Dac, FramesShown, CurrentBank, ...):
// those names are references into the one record, bound at compile time, so reading them costs
// what reading a global does and the scenes read as before. The pages' memory is not state but
// storage: InitGraphics allocates and clears it, DoneGraphics releases it (surface.h).
#pragma once

#include <array>
#include <cstdint>

// One colour: red, green, blue, each 0..63.
struct Rgb6 {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

enum class VideoMode : uint8_t {
    Text,        // the 80 x 25 console: nothing is drawn
    Vga320x200,  // the Screen Surface through the DAC
    Vesa640x480, // VesaMemory through the DAC
};

struct GraphicsState {
    VideoMode Mode = VideoMode::Text;
    // Display frames shown since the program started: the number of the frame being composed
    // (the show frame). Each WaitRetrace adds one.
    uint64_t FramesShown = 0;
    // The colour table the display shows every pixel through (components 0..63).
    std::array<Rgb6, 256> Dac{};
    // The palette of the last picture loaded (components 0..63); entry i is picture colour i.
    std::array<Rgb6, 256> PicturePalette{};
    // The bank (64 KB) the 640 x 480 screen's window was last moved to; kept across mode sets.
    uint16_t CurrentBank = 0;
    // The base-2 logarithm of the window granularity in bytes, 12..16; set by InitVesa.
    uint8_t GranularityShift = 16;
    // The window position the adapter was last set to (in granularity units) and the number of
    // window moves so far.
    uint16_t VesaWindowPosition = 0;
    uint32_t VesaWindowMoves = 0;
    // While set, the costly page operations draw nothing (see surface.h).
    bool SkipPageDrawing = false;
};

// The one graphics state of the show.
extern GraphicsState Graphics;
