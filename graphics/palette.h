// The DAC (256 colour registers of three 6-bit components) and the palette operations.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"

// The colour table the display shows every pixel through. Written only through SetColor (and
// the mode set), which keeps the low 6 bits of each component, as the VGA DAC did.
inline std::array<Rgb6, 256>& Dac = Graphics.Dac;
// The palette of the last picture loaded (components 0..63); entry i is picture colour i.
inline std::array<Rgb6, 256>& PicturePalette = Graphics.PicturePalette;

// Sets one DAC entry; only the low 6 bits of each component are kept.
void SetColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
// Sets DAC entries Base .. Base + Last (modulo 256) from PicturePalette 0 .. Last with the
// given saturation (0 grey .. 255 full) and brightness (64 unchanged, 0 black).
void SetPaletteTone(uint8_t last, uint8_t saturation, uint8_t brightness, uint8_t base);
// Sets DAC entries Base .. Base + Last (modulo 256) from PicturePalette 0 .. Last, each channel
// times its factor / 64 (no limit at 63: the DAC keeps the low 6 bits).
void SetPaletteTint(uint8_t last, uint8_t redFactor, uint8_t greenFactor, uint8_t blueFactor,
                    uint8_t base);
// Loads the palette the 320 x 200 mode starts with.
void LoadDefaultPalette();
