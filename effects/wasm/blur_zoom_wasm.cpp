// The blurs and the zoom in WebAssembly SIMD128.
//
// BlurPage's running value is a chain through the whole page: w = (w + s) div 4, where s, the
// sum of the new pixel above and the old pixels to the right and below, does not depend on w.
// Nested divisions by 4 merge, so over a group of four pixels the outputs are (w + P_k) div 4^k
// with P_k = s_1 + 4 s_2 + ... + 4^(k-1) s_k (at most 65025), and the value after
// the group is (w + P_4) div 256. Writing Q = P_4 div 256 and L = P_4 mod 256, the w after a
// group is Q + c, where the carry c is 1 exactly when (w before it) + L >= 256. The w before a
// group is itself Q' + c' of the group before, so c = 1 when Q' + L >= 256 whatever c' is
// (generates), c = c' when Q' + L = 255 (propagates), and c = 0 otherwise: the carries of a
// binary addition. One scalar addition of the generate and propagate masks gives the carries of
// all four groups of sixteen pixels, and only its carry out goes on to the next sixteen: the
// chain is one addition per sixteen pixels, the rest is side by side in vector lanes.
#include "effects/wasm/blur_zoom_wasm.h"

#include "base/simd_level.h"
#include "effects/zoom_windows.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

#include <array>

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

// One step of the plain running average, for the pixels of row 0 before the first vector.
inline uint32_t BlurStep(uint8_t* page, uint32_t o, uint32_t w) {
    w = (w + page[o + 1] + page[o + 320]) >> 2;
    page[o] = static_cast<uint8_t>(w);
    return w;
}

// What the row above the page reads as.
alignas(16) constexpr std::array<uint8_t, 320> ZeroRow{};

// The carries into four groups (bit g group g's) as 32-bit lanes.
alignas(16) constexpr auto CarryLanes = [] {
    std::array<std::array<uint32_t, 4>, 16> lanes{};
    for (uint32_t c = 0; c < 16; ++c)
        for (uint32_t g = 0; g < 4; ++g)
            lanes[c][g] = (c >> g) & 1;
    return lanes;
}();

} // namespace

// Sixteen pixels a step, as four groups in the 32-bit lanes of one vector: lane g holds pixels
// 4g .. 4g + 3, so the four sums s_k of every group are formed in place, and once the w before
// each group is known its four outputs are four steps of the plain average, side by side.
void BlurPage(uint8_t* page) {
    const v128_t evenBytes = wasm_i16x8_splat(0x00FF);
    const v128_t lowHalves = wasm_i32x4_splat(0xFFFF);
    const v128_t byteMax = wasm_i32x4_splat(255), belowByteMax = wasm_i32x4_splat(254);
    // P_4 = s_1 + 16 s_3 (even bytes) plus 4 s_2 + 64 s_4 (odd bytes), each a pairwise product.
    const v128_t evenWeights = wasm_i16x8_make(1, 16, 1, 16, 1, 16, 1, 16);
    const v128_t oddWeights = wasm_i16x8_make(4, 64, 4, 64, 4, 64, 4, 64);
    // Row 0 from offset 1 up to the first whole vector (offset 0 is not changed).
    uint32_t first = page[0];
    for (uint32_t o = 1; o < 16; ++o)
        first = BlurStep(page, o, first);
    // Before the first vector: a group whose Q is the running value and whose carry is 0.
    v128_t qBefore = wasm_i32x4_splat(static_cast<int32_t>(first));
    uint32_t carryIn = 0;
    for (uint32_t y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        for (uint32_t x = y == 0 ? 16 : 0; x < 320; x += 16) {
            const v128_t a = Load(above + x), r = Load(row + x + 1), b = Load(row + x + 320);
            // s_1 and s_3 of each group in the 16-bit halves of Even, s_2 and s_4 in Odd.
            const v128_t even = wasm_i16x8_add(
                wasm_i16x8_add(wasm_v128_and(a, evenBytes), wasm_v128_and(r, evenBytes)),
                wasm_v128_and(b, evenBytes));
            const v128_t odd = wasm_i16x8_add(
                wasm_i16x8_add(wasm_u16x8_shr(a, 8), wasm_u16x8_shr(r, 8)), wasm_u16x8_shr(b, 8));
            const v128_t p4 = wasm_i32x4_add(wasm_i32x4_dot_i16x8(even, evenWeights),
                                             wasm_i32x4_dot_i16x8(odd, oddWeights));
            const v128_t q = wasm_u32x4_shr(p4, 8);
            const v128_t before = wasm_i32x4_shuffle(qBefore, q, 3, 4, 5, 6);
            qBefore = q;
            const v128_t z = wasm_i32x4_add(before, wasm_v128_and(p4, byteMax));
            const auto generate =
                static_cast<uint32_t>(wasm_i32x4_bitmask(wasm_i32x4_gt(z, byteMax)));
            const auto reach =
                static_cast<uint32_t>(wasm_i32x4_bitmask(wasm_i32x4_gt(z, belowByteMax)));
            const uint32_t total = generate + reach + carryIn;
            carryIn = total >> 4;
            const uint32_t carries = (total ^ generate ^ reach) & 15; // the carry into each group
            v128_t w = wasm_i32x4_add(before, wasm_v128_load(CarryLanes[carries].data()));
            v128_t out = wasm_i32x4_splat(0);
            const v128_t sums[4] = {wasm_v128_and(even, lowHalves), wasm_v128_and(odd, lowHalves),
                                    wasm_u32x4_shr(even, 16), wasm_u32x4_shr(odd, 16)};
            for (uint32_t k = 0; k < 4; ++k) {
                w = wasm_u32x4_shr(wasm_i32x4_add(w, sums[k]), 2);
                out = wasm_v128_or(out, wasm_i32x4_shl(w, 8 * k));
            }
            Store(row + x, out);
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

// ZoomPage: the four groups of a 16-byte stretch of a row come from one 16-byte window and are
// placed by one byte swizzle (effects/zoom_windows.h).
bool ZoomPage(Surface source, Surface dest, uint16_t zoom, uint16_t centreX, uint16_t centreY) {
    if (source.Bytes == dest.Bytes) return false;
    ZoomWindows<16> plan;
    if (!PlanZoomWindows(plan, zoom, centreX, centreY)) return false;
    v128_t swizzle[plan.Chunks];
    for (uint32_t chunk = 0; chunk < plan.Chunks; ++chunk)
        swizzle[chunk] = Load(plan.Indices[chunk].data());
    ZoomRows(plan, source, dest, [&](uint8_t* to, const uint8_t* from) {
        for (uint32_t chunk = 0; chunk < plan.Chunks; ++chunk)
            Store(to + 16 * chunk,
                  wasm_i8x16_swizzle(Load(from + plan.Window[chunk]), swizzle[chunk]));
    });
    return true;
}

} // namespace Wasm

#endif
