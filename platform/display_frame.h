// The picture the show hands the platform at the end of every display frame.
#pragma once

#include <cstdint>

// One picture for the display: palette indices shown through a 256-colour DAC. The show hands
// the platform one of these at every frame; the platform keeps nothing of the show's.
struct DisplayFrame {
    int Width = 0; // 320 x 200 or 640 x 480; 0 x 0 in text mode (no picture)
    int Height = 0;
    const uint8_t* Pixels = nullptr; // Width x Height palette indices, rows top down
    const uint8_t* Dac = nullptr;    // 256 colours of (red, green, blue), each 0..63
    uint64_t Number = 0;             // the show frame: how many frames were shown before it
};
