// The picture toolkit's texture type and its pure operations.
#include "content/texture/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace texture {

Rgb operator+(Rgb a, Rgb b) {
    return {a.R + b.R, a.G + b.G, a.B + b.B};
}
Rgb operator-(Rgb a, Rgb b) {
    return {a.R - b.R, a.G - b.G, a.B - b.B};
}
Rgb operator*(Rgb a, float s) {
    return {a.R * s, a.G * s, a.B * s};
}
Rgb operator*(Rgb a, Rgb b) {
    return {a.R * b.R, a.G * b.G, a.B * b.B};
}
// Linear blend: t 0 gives a, 1 gives b; t outside 0..1 extrapolates past them.
Rgb Mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}
// Red comes from bits 16..23, green from 8..15 and blue from 0..7, each divided by 255, so
// Hex(0x80FF00) gives about (0.502, 1, 0); bits above 23 are ignored.
Rgb Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}
Rgb Grey(float v) {
    return {v, v, v};
}
// The weights sum to 1, so a grey colour returns its own value.
float Luma(Rgb c) {
    return 0.299f * c.R + 0.587f * c.G + 0.114f * c.B;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// The clamped position of v between the edges, eased by 3t² − 2t³ so the slope is 0 at both ends:
// edges 0 and 1 with v 0.25 give 0.15625.
float Smoothstep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

namespace {
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
uint32_t HashInts(int32_t x, int32_t y, uint32_t seed) {
    return Mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ Mix32(static_cast<uint32_t>(y) + seed));
}
// % keeps the sign of v, so a negative remainder is shifted up: Wrap(-1, 4) is 3. n must be
// positive.
int Wrap(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
}
// 6t⁵ − 15t⁴ + 10t³ runs from 0 to 1 with zero first and second derivatives at both ends, so cell
// borders show no creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// One octave of gradient noise on a lattice of Cells x Cells that wraps.
float GradientNoise(float u, float v, int cells, uint32_t seed) {
    // floor rather than a cast, so negative positions fall in the lower cell: u -0.3 gives iu -1
    // and du 0.7.
    const float fu = std::floor(u), fv = std::floor(v);
    const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
    const float du = u - fu, dv = v - fv;
    // Dot product of a corner's gradient with the offset from that corner. Corner indices wrap by
    // cells, so index cells reuses cell 0's gradient and the noise repeats every cells lattice
    // units.
    auto corner = [&](int cx, int cy, float px, float py) {
        // One of 32 evenly spread gradient directions.
        static const auto directions = [] {
            std::array<std::pair<float, float>, 32> table{};
            for (size_t i = 0; i < table.size(); ++i) {
                const float angle = static_cast<float>(i) * (6.2831853f / 32.0f) + 0.1f;
                table[i] = {std::cos(angle), std::sin(angle)};
            }
            return table;
        }();
        const uint32_t h = HashInts(Wrap(iu + cx, cells), Wrap(iv + cy, cells), seed);
        const auto& [gx, gy] = directions[(h >> 7) & 31];
        return gx * px + gy * py;
    };
    const float n00 = corner(0, 0, du, dv), n10 = corner(1, 0, du - 1, dv);
    const float n01 = corner(0, 1, du, dv - 1), n11 = corner(1, 1, du - 1, dv - 1);
    // Blending the corners with faded weights makes the value 0 at every lattice point and smooth
    // across cells.
    const float su = Fade(du), sv = Fade(dv);
    const float a = n00 + (n10 - n00) * su, b = n01 + (n11 - n01) * su;
    return (a + (b - a) * sv) * 1.41f;
}
} // namespace

// The top 24 bits divided by 2^24: multiples of 2^-24 from 0 up to just below 1, each exact in a
// float.
float Hash01(int32_t x, int32_t y, uint32_t seed) {
    return static_cast<float>(HashInts(x, y, seed) >> 8) / 16777216.0f;
}

const Rgb& Texture::Wrapped(int x, int y) const {
    return At(Wrap(x, Width), Wrap(y, Height));
}
const Rgb& Texture::Clamped(int x, int y) const {
    return At(std::clamp(x, 0, Width - 1), std::clamp(y, 0, Height - 1));
}

Texture Flat(int width, int height, Rgb colour) {
    return Texture{width, height, std::vector<Rgb>(static_cast<size_t>(width * height), colour)};
}

// The shader runs once per pixel, row by row from the top, at the pixel centre: pixel (0, 0) is
// shaded at (0.5, 0.5).
Texture Generate(int width, int height, const std::function<Rgb(float, float)>& shader) {
    Texture out = Flat(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.At(x, y) = shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    return out;
}

// Each octave doubles cells over the same Period, so its frequency doubles while it still tiles,
// and its weight shrinks by Persistence. Dividing by the summed weights keeps the scale: Cells 4,
// Period 128, two octaves, 0.5 give scales 1/32 and 1/16 and (n0 + 0.5 n1) / 1.5.
float NoiseAt(float x, float y, const NoiseParams& params) {
    float sum = 0, amplitude = 1, norm = 0;
    int cells = params.Cells;
    for (int octave = 0; octave < params.Octaves; ++octave) {
        const float scale = static_cast<float>(cells) / params.Period;
        sum += amplitude * GradientNoise(x * scale, y * scale, cells,
                                         params.Seed * 7919u + static_cast<uint32_t>(octave));
        norm += amplitude;
        amplitude *= params.Persistence;
        cells *= 2;
    }
    return sum / norm;
}

Texture Noise(int width, int height, const NoiseParams& params) {
    return Generate(width, height, [&](float x, float y) {
        return Grey(Clamp01(NoiseAt(x, y, params) * 0.5f + 0.5f));
    });
}

// Positions are scaled to cell units, and each cell holds one feature point at a hashed spot in
// its inner 0.1..0.9. The 5 x 5 cells around the sample are searched; points keep unwrapped grid
// positions but hash with wrapped indices, so the pattern repeats every Period.
CellDistances CellsAt(float x, float y, float period, int cells, uint32_t seed) {
    const float u = x / period * static_cast<float>(cells);
    const float v = y / period * static_cast<float>(cells);
    const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    CellDistances d{1e9f, 1e9f};
    for (int cy = -2; cy <= 2; ++cy)
        for (int cx = -2; cx <= 2; ++cx) {
            const int gx = iu + cx, gy = iv + cy;
            const int wx = Wrap(gx, cells), wy = Wrap(gy, cells);
            const float px = static_cast<float>(gx) + 0.1f + 0.8f * Hash01(wx, wy, seed);
            const float py = static_cast<float>(gy) + 0.1f + 0.8f * Hash01(wx, wy, seed + 101u);
            const float dist = std::hypot(px - u, py - v);
            // A new nearest pushes the old one to second place; a distance equal to F1 takes the
            // second branch and can fill F2.
            if (dist < d.F1) {
                d.F2 = d.F1;
                d.F1 = dist;
            } else if (dist < d.F2) {
                d.F2 = dist;
            }
        }
    return d;
}

Texture Map(const Texture& src, const std::function<Rgb(Rgb)>& fn) {
    Texture out = src;
    for (Rgb& p : out.Pixels)
        p = fn(p);
    return out;
}

// Output pixel (x, y) reads src (x mod Width, y mod Height): with a 4-wide src, x 9 reads column
// 1.
Texture Repeat(const Texture& src, int width, int height) {
    Texture out = Flat(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.At(x, y) = src.Wrapped(x, y);
    return out;
}

namespace {
// One box pass of half-width R along rows (Horizontal) or columns.
Texture BoxPass(const Texture& src, int r, bool horizontal, bool wrap) {
    // The sum holds a window of 2r + 1 pixels. Each step writes the average, adds the pixel
    // entering on the right and drops the one leaving on the left, so the cost per line does not
    // grow with r. Reads past the ends are clamped or wrapped: with clamping and r 1, index 0
    // averages src[0] twice with src[1].
    Texture out = src;
    const int w = src.Width, h = src.Height;
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    auto read = [&](int line, int i) -> const Rgb& {
        i = wrap ? Wrap(i, length) : std::clamp(i, 0, length - 1);
        return horizontal ? src.At(i, line) : src.At(line, i);
    };
    for (int line = 0; line < lines; ++line) {
        Rgb sum{};
        for (int i = -r; i <= r; ++i)
            sum = sum + read(line, i);
        for (int i = 0; i < length; ++i) {
            (horizontal ? out.At(i, line) : out.At(line, i)) = sum * inv;
            sum = sum + read(line, i + r + 1) - read(line, i - r);
        }
    }
    return out;
}
} // namespace

Texture Blur(const Texture& src, float radius, bool wrap) {
    // r is the rounded positive root of r(r + 1) = radius². Radius 3 gives 2.54, so r 3; radius
    // 0.5 gives 0.21, so r 0 and an unchanged copy.
    const int r =
        std::max(0, static_cast<int>(std::lround((std::sqrt(4 * radius * radius + 1) - 1) / 2)));
    if (r == 0) return src;
    Texture t = src;
    for (int pass = 0; pass < 3; ++pass) {
        t = BoxPass(t, r, true, wrap);
        t = BoxPass(t, r, false, wrap);
    }
    return t;
}

Rgb SampleWrapped(const Texture& src, float x, float y) {
    // In index space a pixel centre returns that pixel exactly: x 3.5 gives ix 3 and tx 0. x 0.25
    // gives ix -1, which wraps to the last column and is blended 75% toward column 0.
    x -= 0.5f;
    y -= 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const Rgb a = Mix(src.Wrapped(ix, iy), src.Wrapped(ix + 1, iy), tx);
    const Rgb b = Mix(src.Wrapped(ix, iy + 1), src.Wrapped(ix + 1, iy + 1), tx);
    return Mix(a, b, ty);
}

Texture Warp(const Texture& src, const Texture& dispX, const Texture& dispY, float amount) {
    Texture out = src;
    for (int y = 0; y < src.Height; ++y)
        for (int x = 0; x < src.Width; ++x) {
            // The displacement textures are read at the same (x, y), so they need at least src's
            // size. Amount 10 with red 0.75 samples 2.5 pixels to the right.
            const float dx = (dispX.At(x, y).R - 0.5f) * amount;
            const float dy = (dispY.At(x, y).R - 0.5f) * amount;
            out.At(x, y) = SampleWrapped(src, static_cast<float>(x) + 0.5f + dx,
                                         static_cast<float>(y) + 0.5f + dy);
        }
    return out;
}

Texture Light(const Texture& height, float depth, float lx, float ly, float lz, bool wrap) {
    const float ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ln;
    ly /= ln;
    lz /= ln;
    Texture out = height;
    auto h = [&](int x, int y) { return (wrap ? height.Wrapped(x, y) : height.Clamped(x, y)).R; };
    for (int y = 0; y < height.Height; ++y)
        for (int x = 0; x < height.Width; ++x) {
            // The normal (nx, ny, 1) comes from central differences scaled by depth. A slope
            // rising 0.1 per pixel to the right with depth 10 gives nx -1; light (1, 0, 1) then
            // lights it 0 and a flat spot 0.707.
            const float nx = -(h(x + 1, y) - h(x - 1, y)) * 0.5f * depth;
            const float ny = -(h(x, y + 1) - h(x, y - 1)) * 0.5f * depth;
            const float n = std::sqrt(nx * nx + ny * ny + 1);
            out.At(x, y) = Grey(std::max(0.0f, (nx * lx + ny * ly + lz) / n));
        }
    return out;
}

// Empty ramps give black. Otherwise t blends between the first key at or above it and the key
// before: black at 0 and white at 0.5 give grey 0.5 at t 0.25. Two keys at one position use the
// later colour.
Rgb ColourRamp::operator()(float t) const {
    if (Keys.empty()) return {};
    if (t <= Keys.front().At) return Keys.front().Colour;
    for (size_t i = 1; i < Keys.size(); ++i)
        if (t <= Keys[i].At) {
            const float span = Keys[i].At - Keys[i - 1].At;
            return Mix(Keys[i - 1].Colour, Keys[i].Colour,
                       span > 0 ? (t - Keys[i - 1].At) / span : 1.0f);
        }
    return Keys.back().Colour;
}

Texture ApplyRamp(const Texture& grey, const ColourRamp& ramp) {
    return Map(grey, [&](Rgb p) { return ramp(p.R); });
}

// The output has a's size and b is read at the same indices, so b needs at least as many pixels.
Texture Combine(const Texture& a, const Texture& b, const std::function<Rgb(Rgb, Rgb)>& fn) {
    Texture out = a;
    for (size_t i = 0; i < out.Pixels.size(); ++i)
        out.Pixels[i] = fn(a.Pixels[i], b.Pixels[i]);
    return out;
}

} // namespace texture
