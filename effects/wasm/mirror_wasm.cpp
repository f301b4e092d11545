// The quadrant mirror in WebAssembly SIMD128: sixteen bytes reversed by one shuffle.
#include "effects/wasm/mirror_wasm.h"

#include "base/simd_level.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

namespace Wasm {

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
