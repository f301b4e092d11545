// Palette builders of the 2D scenes: the colour wheel, the glow palette and the cross-fade.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/palette.h"

// A whole palette in DAC order: red, green, blue of entry 0, then entry 1, ... (each 0..63).
using PaletteTable = std::array<uint8_t, 768>;

// The two 64-colour ramps CrossFadePalette blends (components 0..63); scenes fill them.
extern std::array<Rgb6, 64> FadeFrom, FadeTo;

// Ends the current frame (the retrace between two frames) and then loads all 256 DAC entries
// from Table, so the new palette holds from the next frame on.
void SetPaletteAtRetrace(const PaletteTable& table);

// One colour of the wheel: Hue in radians, Amplitude 0 (grey) .. 1 (full hue), Brightness
// 0..1; each component is trunc((sin(Hue + k 2pi/3) * Amplitude + 1) * 63.999 * Brightness / 2)
// (0..63 for arguments in range), kept as its low 8 bits.
void HueColor(double hue, double amplitude, double brightness, Rgb6& rgb);

// The glow palette of the orbit dots, as a table: black, a ramp through purple and brown to
// orange (1..59), then rising toward warm white (63, 53, 63) from entry 60 on.
PaletteTable GlowPalette();

// Builds the glow palette and loads it with SetPaletteAtRetrace.
void BuildGlowPalette();

// Sets DAC entries 1..64 to FadeFrom blended toward FadeTo: Level 0 shows FadeFrom, 63 FadeTo
// (each component c * 63 div 64). Levels above 63 count as 63.
void CrossFadePalette(uint8_t level);
