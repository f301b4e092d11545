// The diagonal blur and the zoom in WebAssembly SIMD128. (The running blur keeps its plain form
// in the browser: its chain from pixel to pixel leaves SIMD128 too little to do side by side, and
// a twin built as the x86 ones are ran no faster there.)
#include "effects/wasm/blur_zoom_wasm.h"

#include "base/simd_level.h"
#include "effects/group_copy.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

#include <array>
#include <cstring>

namespace Wasm {

namespace {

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
