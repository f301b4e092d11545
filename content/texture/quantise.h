// From textures to 8-bit pictures: palettes, grey ramps and colour quantisation to the range of
// palette indices a picture may use.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/texture/texture.h"

namespace texture {

// One palette entry as stored in a picture file: 8-bit red, green, blue.
struct Rgb8 {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};
Rgb8 ToRgb8(Rgb c);
Rgb FromRgb8(Rgb8 c);

// An 8-bit picture: Width x Height palette indices, rows top down, and its 256-entry palette.
struct PalettedImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    std::array<Rgb8, 256> Palette{};

    uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
    uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

// Maps a grey texture (0..1) to indices First..Last in equal steps. Dither (0..1 of a step)
// adds a 4x4 ordered pattern before rounding.
std::vector<uint8_t> QuantiseGrey(const Texture& grey, int first, int last, float dither);
// Fills palette entries First..Last with Ramp sampled evenly from 0 to 1.
void FillRamp(std::array<Rgb8, 256>& palette, int first, int last, const ColourRamp& ramp);

// A picture of a grey texture as indices First..Last (QuantiseGrey) whose palette entries
// First..Last follow Ramp (FillRamp).
PalettedImage RampPicture(const Texture& grey, int first, int last, float dither,
                          const ColourRamp& ramp);

// What a colour quantisation may use: palette indices whose colours it chooses, and entries
// whose colours are given (they are used wherever they are the nearest).
struct PaletteSpec {
    std::vector<int> FreeSlots;
    std::vector<std::pair<int, Rgb>> Fixed;
    // Largest red component any chosen colour may have (0..1).
    float MaxRed = 1.0f;
};
// The indices First..Last as a list (for PaletteSpec::FreeSlots).
std::vector<int> SlotRange(int first, int last);

// Chooses the free colours by k-means clustering over the texture (deterministic for a given
// Seed) and maps every pixel to its nearest usable entry. Unused entries stay black.
PalettedImage Quantise(const Texture& image, const PaletteSpec& plan, uint32_t seed);

// Puts the colours of the given palette entries in order of brightness, dark to light, and
// renumbers the pixels to match (the picture looks the same). Where a scene averages palette
// indices (a blur), neighbouring indices then blend like neighbouring colours.
void OrderByBrightness(PalettedImage& image, const std::vector<int>& slots);

} // namespace texture
