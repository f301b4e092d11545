// The rotozoom family and the quadrant mirror in WebAssembly SIMD128.
//
// A row of a rotozoom is built in three sweeps: the texel index of every pixel, formed in
// vector lanes from the two 16-bit coordinates that step linearly along the row; the texel
// fetches, one byte load each (the instruction set has no gather); and the member's write rule,
// applied to the row in vector lanes.
#include "effects/wasm/rotozoom_wasm.h"

#include "base/simd_level.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

#include <array>

namespace Wasm {

namespace {

// Room for a row's indices and texels, rounded up to whole vectors.
constexpr int RowRoom = 320 + 16;

// The plain write rules, for the last pixels of a row that do not fill a vector.
template <RotoWrite W> inline void WritePlain(uint8_t& pixel, uint8_t t) {
    if constexpr (W == RotoWrite::Opaque1) {
        if (t >= 1 && t <= 127) pixel = t;
    } else if constexpr (W == RotoWrite::Opaque12) {
        if (t >= 12 && t <= 127) pixel = t;
    } else if constexpr (W == RotoWrite::Always) {
        pixel = t;
    } else {
        if (t == 128) pixel = static_cast<uint8_t>(pixel + 128);
    }
}

template <RotoWrite W> void Rows(const RotoRows& job) {
    alignas(16) std::array<uint16_t, RowRoom> indices;
    alignas(16) std::array<uint8_t, RowRoom> texels;
    const v128_t lanes = wasm_i16x8_make(1, 2, 3, 4, 5, 6, 7, 8);
    const v128_t du = wasm_i16x8_splat(static_cast<int16_t>(job.Du));
    const v128_t dv = wasm_i16x8_splat(static_cast<int16_t>(job.Dv));
    const v128_t stepX = wasm_i16x8_shl(du, 3), stepY = wasm_i16x8_shl(dv, 3);
    const v128_t columnBits = wasm_i16x8_splat(0x7F), rowBits = wasm_i16x8_splat(0x3F80);
    const int rounded = (job.Steps + 7) & ~7;
    for (int r = 0; r < job.Rows; ++r) {
        // The coordinates after steps 1..8, then eight steps further per vector.
        v128_t x = wasm_i16x8_add(wasm_i16x8_splat(static_cast<int16_t>(job.StartX[r])),
                                  wasm_i16x8_mul(lanes, du));
        v128_t y = wasm_i16x8_add(wasm_i16x8_splat(static_cast<int16_t>(job.StartY[r])),
                                  wasm_i16x8_mul(lanes, dv));
        for (int n = 0; n < rounded; n += 8) {
            const v128_t index = wasm_v128_or(wasm_v128_and(wasm_u16x8_shr(x, 8), columnBits),
                                              wasm_v128_and(wasm_u16x8_shr(y, 1), rowBits));
            wasm_v128_store(indices.data() + n, index);
            x = wasm_i16x8_add(x, stepX);
            y = wasm_i16x8_add(y, stepY);
        }
        for (int n = 0; n < rounded; n += 4) {
            texels[static_cast<size_t>(n)] = job.Tile[indices[static_cast<size_t>(n)]];
            texels[static_cast<size_t>(n + 1)] = job.Tile[indices[static_cast<size_t>(n + 1)]];
            texels[static_cast<size_t>(n + 2)] = job.Tile[indices[static_cast<size_t>(n + 2)]];
            texels[static_cast<size_t>(n + 3)] = job.Tile[indices[static_cast<size_t>(n + 3)]];
        }

        uint8_t* out = job.Dst + r * 320 + job.FirstColumn;
        int n = 0;
        for (; n + 16 <= job.Steps; n += 16) {
            const v128_t t = wasm_v128_load(texels.data() + n);
            if constexpr (W == RotoWrite::Always) {
                wasm_v128_store(out + n, t);
            } else {
                const v128_t old = wasm_v128_load(out + n);
                v128_t result;
                if constexpr (W == RotoWrite::MaskAdd) {
                    // Adding 128 modulo 256 flips the top bit.
                    const v128_t top = wasm_i8x16_splat(static_cast<int8_t>(0x80));
                    result = wasm_v128_xor(old, wasm_v128_and(wasm_i8x16_eq(t, top), top));
                } else {
                    // 1..127 (12..127) are the texels that read as signed are above 0 (11).
                    const v128_t floor = wasm_i8x16_splat(W == RotoWrite::Opaque1 ? 0 : 11);
                    result = wasm_v128_bitselect(t, old, wasm_i8x16_gt(t, floor));
                }
                wasm_v128_store(out + n, result);
            }
        }
        for (; n < job.Steps; ++n)
            WritePlain<W>(out[n], texels[static_cast<size_t>(n)]);
    }
}

} // namespace

void RotoRowsSimd128(const RotoRows& job, RotoWrite write) {
    switch (write) {
    case RotoWrite::Opaque1:
        return Rows<RotoWrite::Opaque1>(job);
    case RotoWrite::Opaque12:
        return Rows<RotoWrite::Opaque12>(job);
    case RotoWrite::Always:
        return Rows<RotoWrite::Always>(job);
    case RotoWrite::MaskAdd:
        return Rows<RotoWrite::MaskAdd>(job);
    }
}

// The mirror: the top half's rows, each left half reversed into its right half, then the top
// half reversed byte for byte into the bottom half (byte 63999 - k = byte k).
void MirrorQuadrants(uint8_t* page) {
    const auto reversed = [](const uint8_t* at) {
        const v128_t v = wasm_v128_load(at);
        return wasm_i8x16_shuffle(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    };
    for (int y = 0; y < 100; ++y) {
        uint8_t* row = page + y * 320;
        for (int x = 0; x < 160; x += 16)
            wasm_v128_store(row + 304 - x, reversed(row + x));
    }
    for (int k = 0; k < 32000; k += 16)
        wasm_v128_store(page + 63984 - k, reversed(page + k));
}

} // namespace Wasm

#endif
