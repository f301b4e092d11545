// The row arithmetic the triangle fillers share between their plain and vector versions: 16-bit
// wrapping, offsets, the rows a triangle covers, and a texture row sampled from both ends.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine3d/exact_division.h"
#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace Raster {

// The low 16 bits of a value, as a signed 16-bit number (16-bit arithmetic wraps).
constexpr int16_t Wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

// The 16-bit offset of (x, y): offsets wrap inside the Surface's 64 KiB block.
constexpr uint16_t OffsetOf(int32_t x, int32_t y) {
    return static_cast<uint16_t>(static_cast<uint32_t>(y * 320 + x));
}

inline bool OnScreenRow(int32_t y) {
    return y >= 0 && y < SpanRows;
}

// The rows a triangle fills: its vertex rows' range clipped to 0..199 (empty when Top > Bottom).
struct RowRange {
    int Top, Bottom;
};
inline RowRange TriangleRows(int16_t y1, int16_t y2, int16_t y3) {
    const int top = std::max<int>(std::min({y1, y2, y3}), 0);
    const int bottom = std::min<int>(std::max({y1, y2, y3}), SpanRows - 1);
    return {top, bottom};
}

// A texture row of n + 1 pixels sampled from both ends (n at most 319; the steps keep the
// row's full length): pixel i from the left end and pixel n - i from the right end take the
// texels D(i) before and after the ends' offsets, D(i) = ov * 320 + ou with ou and ov the
// 16-bit accumulated steps over 64. Where both ends land on the same pixel (even n) the right
// sample stands.
// (Whole 32-bit fields: a record of 16-bit fields is put together through memory, and reading
// it back stalls.)
struct TextureRow {
    int32_t N;
    int32_t Su, Sv;
    uint32_t LeftBase, RightBase;
};

inline TextureRow PrepareTextureRow(int32_t xl, int32_t xr, int16_t ul, int16_t vl, int16_t ur,
                                    int16_t vr) {
    int32_t n = std::abs(xr - xl);
    if (n == 0) n = 1;
    const Divisor length = DivisorOf(static_cast<uint32_t>(n));
    const int16_t su = Wrap16(TruncDiv16(Wrap16((ul - ur) * 64), length));
    const int16_t sv = Wrap16(TruncDiv16(Wrap16((vl - vr) * 64), length));
    // At most 320 pixels are built; the steps keep the row's full length.
    if (n > LineBufferBytes - 1) n = LineBufferBytes - 1;
    return {n, su, sv, OffsetOf(ul, vl), OffsetOf(ur, vr)};
}

// Writes the row's texels into Out[0 .. n]: plus ColourOffset, or (Add) added to what is there.
template <bool Add>
void SampleRowFromBothEnds(const TextureRow& row, const uint8_t* texture, uint8_t colourOffset,
                           uint8_t* out) {
    const auto put = [colourOffset](uint8_t& pixel, uint8_t texel) {
        pixel = static_cast<uint8_t>((Add ? pixel : colourOffset) + texel);
    };
    uint16_t accU = 0, accV = 0;
    for (int32_t i = 0; i <= row.N / 2; ++i) {
        const auto d = static_cast<uint16_t>((static_cast<int16_t>(accV) >> 6) * 320 +
                                             (static_cast<int16_t>(accU) >> 6));
        const uint8_t left = texture[static_cast<uint16_t>(row.LeftBase - d)];
        const uint8_t right = texture[static_cast<uint16_t>(row.RightBase + d)];
        if (i != row.N - i) put(out[i], left);
        put(out[row.N - i], right);
        accU = static_cast<uint16_t>(accU + row.Su);
        accV = static_cast<uint16_t>(accV + row.Sv);
    }
}

// A texture span: the row's texels written over (or added to) row Y of Target from column XL,
// by Sampler::Sample<Add>, a way of doing what SampleRowFromBothEnds does. The texels are all
// read before any pixel changes, so Texture may be Target itself; a row that passes the end of
// the page wraps as 16-bit offsets do, its bytes from 64000 on dropped.
template <bool Add, class Sampler>
void WriteTextureRow(int32_t xl, int32_t xr, int32_t y, int16_t ul, int16_t vl, int16_t ur,
                     int16_t vr, Surface target, Surface texture, uint8_t colourOffset) {
    const TextureRow row = PrepareTextureRow(xl, xr, ul, vl, ur, vr);
    const uint16_t start = OffsetOf(xl, y);
    const auto count = static_cast<uint32_t>(row.N + 1);
    if (start + count <= PageBytes && texture.Bytes != target.Bytes)
        return Sampler::template Sample<Add>(row, texture.Bytes, colourOffset,
                                             target.Bytes + start);
    std::array<uint8_t, LineBufferBytes> line;
    Sampler::template Sample<false>(row, texture.Bytes, Add ? 0 : colourOffset, line.data());
    for (uint32_t j = 0; j < count; ++j) {
        const auto offset = static_cast<uint16_t>(start + j);
        PokeByte(target, offset,
                 static_cast<uint8_t>((Add ? PeekByte(target, offset) : 0) + line[j]));
    }
}

} // namespace Raster
