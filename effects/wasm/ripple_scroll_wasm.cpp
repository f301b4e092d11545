// The ripple copy in WebAssembly SIMD128: the group offsets are the same for every row, so the
// four groups of each 16-byte stretch of a row come from one 32-byte window of its source row
// through two fixed byte swizzles.
#include "effects/wasm/ripple_scroll_wasm.h"

#include "base/simd_level.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

#include <array>

namespace Wasm {

void RippleCopy(const uint8_t* src, uint8_t* dst, const int* rowShift, const int* blockShift) {
    // Stretch c holds groups 2 + 4c .. 5 + 4c (the last one two groups): 16 destination bytes
    // from the 32 source bytes that start 8 before the stretch. A swizzle index of 16 or more
    // gives 0, so the first window's swizzle takes indices 0..15 and the second's, moved down
    // by 16 (the others wrap past 15), 16..31.
    constexpr int Stretches = 19;
    alignas(16) std::array<std::array<uint8_t, 16>, Stretches> first{}, second{};
    for (int c = 0; c < Stretches; ++c)
        for (int i = 0; i < 16; ++i) {
            const int g = 2 + 4 * c + i / 4;
            const int index = g <= 75 ? 8 + 4 * (i / 4) + blockShift[g] + i % 4 : 0;
            first[c][i] = static_cast<uint8_t>(index);
            second[c][i] = static_cast<uint8_t>(index - 16);
        }
    v128_t low[Stretches], high[Stretches];
    for (int c = 0; c < Stretches; ++c) {
        low[c] = wasm_v128_load(first[c].data());
        high[c] = wasm_v128_load(second[c].data());
    }
    for (int y = 10; y <= 189; ++y) {
        const uint8_t* from = src + y * 320 + 10 - 8;
        uint8_t* to = dst + y * 320 + 10 + rowShift[y];
        for (int c = 0; c < Stretches; ++c) {
            const v128_t bytes =
                wasm_v128_or(wasm_i8x16_swizzle(wasm_v128_load(from + 16 * c), low[c]),
                             wasm_i8x16_swizzle(wasm_v128_load(from + 16 * c + 16), high[c]));
            if (c < Stretches - 1) {
                wasm_v128_store(to + 16 * c, bytes);
            } else {
                wasm_v128_store64_lane(to + 16 * c, bytes, 0);
            }
        }
    }
}

} // namespace Wasm

#endif
