// The picture toolkit's one texture type and its pure operations (generators, filters,
// combiners): every operation fills a new texture from read-only inputs, plain parameters and,
// where it is random, an explicit seed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace texture {

// A colour of three channels; 0 is black and 1 full intensity (values may leave 0..1 while a
// recipe works; quantisation clamps them). Grey textures hold the same value in all three.
struct Rgb {
    float R = 0, G = 0, B = 0;
};
Rgb operator+(Rgb a, Rgb b);
Rgb operator-(Rgb a, Rgb b);
Rgb operator*(Rgb a, float s);
Rgb operator*(Rgb a, Rgb b);
Rgb Mix(Rgb a, Rgb b, float t);
// A colour from 8-bit components (0..255), e.g. Hex(0xFFC060).
Rgb Hex(uint32_t rgb);
Rgb Grey(float v);
float Luma(Rgb c);

// Width x Height pixels, rows top down. Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5).
struct Texture {
    int Width = 0;
    int Height = 0;
    std::vector<Rgb> Pixels;

    Rgb& At(int x, int y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
    const Rgb& At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    // The grey value (red channel) at (x, y).
    float Value(int x, int y) const { return At(x, y).R; }
    // The pixel at (x, y) with both coordinates wrapped into the texture (tiling).
    const Rgb& Wrapped(int x, int y) const;
    // The pixel at (x, y) with both coordinates clamped to the edges.
    const Rgb& Clamped(int x, int y) const;
};

// ---- Generators -------------------------------------------------------------------------

// A texture of one colour.
Texture Flat(int width, int height, Rgb colour);
// Fills every pixel from Shader(x, y), called with the pixel's centre in pixels.
Texture Generate(int width, int height, const std::function<Rgb(float x, float y)>& shader);

// Parameters of fractal gradient noise that repeats every Period pixels in both directions.
struct NoiseParams {
    float Period = 128;       // pixels; the noise tiles with this period
    int Cells = 4;            // lattice cells per period in the first octave (>= 1)
    int Octaves = 4;          // 1..10; each octave doubles the cells
    float Persistence = 0.5f; // amplitude factor from one octave to the next
    uint32_t Seed = 1;
};
// Fractal noise at pixel position (x, y), roughly -1..1, exactly periodic in Period.
float NoiseAt(float x, float y, const NoiseParams& params);
// Grey texture of NoiseAt mapped from -1..1 to 0..1.
Texture Noise(int width, int height, const NoiseParams& params);

// Distances to the nearest and second nearest of Cells x Cells jittered feature points per
// Period (periodic Worley noise), in units of one cell.
struct CellDistances {
    float F1 = 0, F2 = 0;
};
CellDistances CellsAt(float x, float y, float period, int cells, uint32_t seed);

// ---- Filters ----------------------------------------------------------------------------

// Applies Fn to every pixel.
Texture Map(const Texture& src, const std::function<Rgb(Rgb)>& fn);
// A Width x Height texture tiled with copies of Src (Src's top-left corner at (0, 0)).
Texture Repeat(const Texture& src, int width, int height);
// Gaussian-like blur (three box passes) of about Radius pixels; Wrap tiles the edges,
// otherwise they are clamped.
Texture Blur(const Texture& src, float radius, bool wrap);
// Moves every pixel by (DispX, DispY) x Amount pixels, the displacements read from the grey
// values of two textures (0.5 = no move), sampling Src bilinearly with wrapping.
Texture Warp(const Texture& src, const Texture& dispX, const Texture& dispY, float amount);
// Bilinear sample of Src at (x, y) in pixels (centres at +0.5), wrapped.
Rgb SampleWrapped(const Texture& src, float x, float y);
// Diffuse lighting of a height field (grey, 0..1 scaled by Depth pixels) by a light from the
// direction (Lx, Ly, Lz) (x right, y down, z towards the viewer); result grey 0..1.
Texture Light(const Texture& height, float depth, float lx, float ly, float lz, bool wrap);

// A piecewise linear colour ramp: keys at positions 0..1, in increasing order.
struct ColourRamp {
    struct Key {
        float At;
        Rgb Colour;
    };
    std::vector<Key> Keys;
    Rgb operator()(float t) const;
};
// Maps a grey texture through Ramp.
Texture ApplyRamp(const Texture& grey, const ColourRamp& ramp);

// ---- Combiners --------------------------------------------------------------------------

// Per-pixel combination of two textures of the same size.
Texture Combine(const Texture& a, const Texture& b, const std::function<Rgb(Rgb, Rgb)>& fn);

// ---- Small helpers used by the recipes ----------------------------------------------------

float Clamp01(float v);
float Smoothstep(float edge0, float edge1, float v);
// A hash of integer coordinates and a seed to 0..1.
float Hash01(int32_t x, int32_t y, uint32_t seed);

} // namespace texture
