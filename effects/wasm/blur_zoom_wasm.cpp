// The blur and zoom filters in WebAssembly SIMD128.
//
// BlurPage's running value is a chain through the whole page: w = (w + s) div 4, where s, the
// sum of the new pixel above and the old pixels to the right and below, does not depend on w.
// Nested divisions by 4 merge, floor((floor(a / 4) + b) / 4) = floor((a + 4b) / 16), so over a
// group of four pixels the outputs are (w + P_k) div 4^k with P_k = s_1 + 4 s_2 + ... +
// 4^(k-1) s_k (at most 65025, a 16-bit lane), and the value after the group is (w + P_4) div
// 256. The P_k of four groups are formed side by side in vector lanes; only the step from one
// group's w to the next stays serial.
#include "effects/wasm/blur_zoom_wasm.h"

#include "base/simd_level.h"
#include "effects/group_copy.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

#include <array>
#include <cstring>

namespace Wasm {

namespace {

// What the row above the page reads as.
alignas(16) constexpr std::array<uint8_t, 320> ZeroRow{};

// One step of the plain running average, for the pixels before the first whole vector.
inline uint32_t BlurStep(uint8_t* page, uint32_t o, uint32_t w, const uint8_t* above) {
    w = (w + above[o % 320] + page[o + 1] + page[o + 320]) >> 2;
    page[o] = static_cast<uint8_t>(w);
    return w;
}

// One output of the diagonal blur: the average of the four diagonal neighbours.
inline void DiagonalStep(uint8_t* page, uint32_t o) {
    page[o] =
        static_cast<uint8_t>((page[o - 321] + page[o + 319] + page[o - 319] + page[o + 321]) >> 2);
}

// The diagonal blur's first pixels of row 1 (offsets 321..335), whose leftmost vector read
// would start before the page, one parity at a time.
void DiagonalFirstBlock(uint8_t* page, uint32_t parity, uint32_t end) {
    for (uint32_t o = parity == 1 ? 321 : 322; o < end; o += 2)
        DiagonalStep(page, o);
}

inline v128_t Load(const uint8_t* at) {
    return wasm_v128_load(at);
}
inline void Store(uint8_t* at, v128_t v) {
    wasm_v128_store(at, v);
}

} // namespace

void BlurPage(uint8_t* page) {
    // Per 16-bit lane of a group of four: the weight 4^(k-1) of s_k in P_k, and the multiplier
    // 2^(16 - 2k) whose high product half is P_k div 4^k.
    const v128_t weights = wasm_i16x8_make(1, 4, 16, 64, 1, 4, 16, 64);
    const v128_t divisors =
        wasm_i16x8_make(0x4000, 0x1000, 0x0400, 0x0100, 0x4000, 0x1000, 0x0400, 0x0100);
    // Row 0 from offset 1 up to the first whole vector (offset 0 is not changed).
    uint32_t w = page[0];
    for (uint32_t o = 1; o < 16; ++o)
        w = BlurStep(page, o, w, ZeroRow.data());
    for (uint32_t y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        for (uint32_t x = y == 0 ? 16 : 0; x < 320; x += 16) {
            // Sixteen pixels as two vectors of two groups each.
            v128_t p[2];
            for (uint32_t h = 0; h < 2; ++h) {
                const uint32_t at = x + 8 * h;
                const v128_t s = wasm_i16x8_add(wasm_i16x8_add(wasm_u16x8_load8x8(above + at),
                                                               wasm_u16x8_load8x8(row + at + 1)),
                                                wasm_u16x8_load8x8(row + at + 320));
                const v128_t t = wasm_i16x8_mul(s, weights);
                const v128_t sum = wasm_i16x8_add(t, wasm_i64x2_shl(t, 16));
                p[h] = wasm_i16x8_add(sum, wasm_i64x2_shl(sum, 32));
            }
            // The w before each of the four groups, from the groups' P_4.
            const uint64_t q0 = wasm_u16x8_extract_lane(p[0], 3);
            const uint64_t q1 = wasm_u16x8_extract_lane(p[0], 7);
            const uint64_t q2 = wasm_u16x8_extract_lane(p[1], 3);
            const uint64_t q3 = wasm_u16x8_extract_lane(p[1], 7);
            const uint64_t c1 = w + q0, c2 = c1 + (q1 << 8), c3 = c2 + (q2 << 16);
            const auto lanes = [](uint64_t a, uint64_t b) {
                const auto la = static_cast<int16_t>(a), lb = static_cast<int16_t>(b);
                return wasm_i16x8_make(la, la, la, la, lb, lb, lb, lb);
            };
            const v128_t groups[2] = {lanes(w, c1 >> 8), lanes(c2 >> 16, c3 >> 24)};
            w = static_cast<uint32_t>((c3 + (q3 << 24)) >> 32);
            v128_t out[2];
            for (uint32_t h = 0; h < 2; ++h) {
                const v128_t total = wasm_i16x8_add(groups[h], p[h]);
                // The high halves of the products, as 32-bit lanes, narrowed back (all <= 255).
                const v128_t low = wasm_u32x4_shr(wasm_u32x4_extmul_low_u16x8(total, divisors), 16);
                const v128_t high =
                    wasm_u32x4_shr(wasm_u32x4_extmul_high_u16x8(total, divisors), 16);
                out[h] = wasm_u16x8_narrow_i32x4(low, high);
            }
            Store(row + x, wasm_u8x16_narrow_i16x8(out[0], out[1]));
        }
    }
}

// The diagonal blur: each pass reads only the other parity, so a pass is a plain map over the
// page. Offsets are taken as 16-bit lanes from reads at o - 321, o - 319, o + 319 and o + 321:
// the lane's high byte is the neighbour of an odd output, its low byte that of an even one.
// The reads of the last outputs reach offset 64336, inside the block's zero tail.
void DiagonalBlurPage(uint8_t* page) {
    const v128_t lowBytes = wasm_i16x8_splat(0x00FF);
    const v128_t highBytes = wasm_i16x8_splat(static_cast<int16_t>(0xFF00));
    const auto at = [page](uint32_t o) { return Load(page + o); };
    DiagonalFirstBlock(page, 1, 336);
    for (uint32_t o = 336; o < 64000; o += 16) {
        const v128_t sum = wasm_i16x8_add(
            wasm_i16x8_add(wasm_u16x8_shr(at(o - 321), 8), wasm_u16x8_shr(at(o - 319), 8)),
            wasm_i16x8_add(wasm_u16x8_shr(at(o + 319), 8), wasm_u16x8_shr(at(o + 321), 8)));
        const v128_t odd = wasm_v128_and(wasm_i16x8_shl(sum, 6), highBytes);
        Store(page + o, wasm_v128_or(wasm_v128_and(at(o), lowBytes), odd));
    }
    DiagonalFirstBlock(page, 0, 336);
    for (uint32_t o = 336; o < 64000; o += 16) {
        const auto low = [&](uint32_t from) { return wasm_v128_and(at(from), lowBytes); };
        const v128_t sum = wasm_i16x8_add(wasm_i16x8_add(low(o - 321), low(o - 319)),
                                          wasm_i16x8_add(low(o + 319), low(o + 321)));
        Store(page + o, wasm_v128_or(wasm_v128_and(at(o), highBytes), wasm_u16x8_shr(sum, 2)));
    }
}

// ZoomPage: every row copies its 80 groups from the same column offsets of one source row, so
// the four groups of a 16-byte stretch of a row come from one 16-byte window and are placed by
// one byte swizzle whose indices serve every row.
bool ZoomPage(Surface source, Surface dest, uint16_t zoom, uint16_t centreX, uint16_t centreY) {
    if (source.Bytes == dest.Bytes) return false;
    constexpr uint32_t Chunks = 20;
    const uint8_t* src = source.Bytes;
    uint8_t* dst = dest.Bytes;
    const auto cx = static_cast<uint8_t>(centreX), cy = static_cast<uint8_t>(centreY);
    const auto sx = static_cast<uint8_t>(cx - (static_cast<uint16_t>(cx * zoom) >> 7));
    const auto sy = static_cast<uint8_t>(cy - (static_cast<uint16_t>(cy * zoom) >> 7));
    // The column of group k in the source row, as the plain filter forms it without wrapping.
    const auto column = [&](uint32_t k) { return (sx * 128u + k * 4u * zoom) >> 7; };
    alignas(16) std::array<uint8_t, 16> indices[Chunks];
    uint32_t window[Chunks];
    for (uint32_t chunk = 0; chunk < Chunks; ++chunk) {
        window[chunk] = column(4 * chunk);
        for (uint32_t i = 0; i < 16; ++i) {
            const uint32_t index = column(4 * chunk + i / 4) - window[chunk] + i % 4;
            if (index > 15) return false;
            indices[chunk][i] = static_cast<uint8_t>(index);
        }
    }
    v128_t swizzle[Chunks];
    for (uint32_t chunk = 0; chunk < Chunks; ++chunk)
        swizzle[chunk] = Load(indices[chunk].data());
    // The plain filter's rows move plain groups while the last group's source stays inside the
    // block; its other rows wrap, and the windows here may read past the last group.
    const uint32_t lastWindowEnd = window[Chunks - 1] + 16;
    const uint32_t lastGroupEnd = column(79) + 4;
    auto v = static_cast<uint16_t>(sy * 128);
    for (uint32_t y = 0; y < 200; ++y) {
        const auto rowStart = static_cast<uint16_t>((v >> 7) * 320);
        if (rowStart + lastGroupEnd > 65536) {
            // The plain filter's wrapping row: 16-bit offsets, group by group.
            auto u = static_cast<uint16_t>(sx * 128);
            for (uint32_t k = 0; k < 80; ++k) {
                CopyGroup(source, static_cast<uint16_t>(rowStart + (u >> 7)), dest,
                          static_cast<uint16_t>(y * 320 + 4 * k));
                u = static_cast<uint16_t>(u + 4 * zoom);
            }
        } else if (rowStart + lastWindowEnd > 65536) {
            // Near the block's end a window would pass it: the plain group moves.
            for (uint32_t k = 0; k < 80; ++k)
                std::memcpy(dst + y * 320 + 4 * k, src + rowStart + column(k), 4);
        } else {
            for (uint32_t chunk = 0; chunk < Chunks; ++chunk)
                Store(dst + y * 320 + 16 * chunk,
                      wasm_i8x16_swizzle(Load(src + rowStart + window[chunk]), swizzle[chunk]));
        }
        v = static_cast<uint16_t>(v + zoom);
    }
    return true;
}

} // namespace Wasm

#endif
