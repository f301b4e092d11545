// The graphics as they stand, copied whole: the graphics state, the screens' memory and the
// pages. What a later run puts back to begin where this one stood.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/graphics_state.h"

struct KeptGraphics {
    GraphicsState State;
    std::vector<uint8_t> Screen;               // the 320 x 200 screen's memory
    std::vector<uint8_t> Vesa;                 // the 640 x 480 screen's memory
    std::array<std::vector<uint8_t>, 3> Pages; // Page1..Page3; empty when they were released
    std::vector<uint8_t> Line;                 // the line buffer; empty before it existed
};

KeptGraphics KeepGraphics();
// Makes the graphics what Kept holds (the pages allocated or released to match) and tells the
// platform the video mode again.
void PutBackGraphics(const KeptGraphics& kept);
