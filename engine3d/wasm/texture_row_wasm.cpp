// The texel offsets of a texture span in WebAssembly SIMD128: the walk from both ends steps the
// texture position by the same amounts from each end, so pixel J's position depends only on J,
// and eight pixels are formed at once.
#include "engine3d/wasm/texture_row_wasm.h"

#include "base/simd_level.h"

#if TROX_WASM_KERNELS

#include <wasm_simd128.h>

namespace Wasm {

void TextureRowOffsets(const Raster::TextureRow& row, uint16_t* offsets) {
    const v128_t su = wasm_i16x8_splat(static_cast<int16_t>(row.Su));
    const v128_t sv = wasm_i16x8_splat(static_cast<int16_t>(row.Sv));
    const v128_t n = wasm_i16x8_splat(static_cast<int16_t>(row.N));
    const v128_t split = wasm_i16x8_splat(static_cast<int16_t>(row.N - row.N / 2));
    const v128_t left = wasm_i16x8_splat(static_cast<int16_t>(row.LeftBase));
    const v128_t right = wasm_i16x8_splat(static_cast<int16_t>(row.RightBase));
    const v128_t width = wasm_i16x8_splat(320);
    v128_t j = wasm_i16x8_make(0, 1, 2, 3, 4, 5, 6, 7);
    for (int32_t at = 0; at <= row.N; at += 8) {
        const v128_t isLeft = wasm_i16x8_lt(j, split);
        const v128_t i = wasm_v128_bitselect(j, wasm_i16x8_sub(n, j), isLeft);
        const v128_t d =
            wasm_i16x8_add(wasm_i16x8_mul(wasm_i16x8_shr(wasm_i16x8_mul(i, sv), 6), width),
                           wasm_i16x8_shr(wasm_i16x8_mul(i, su), 6));
        const v128_t offset =
            wasm_v128_bitselect(wasm_i16x8_sub(left, d), wasm_i16x8_add(right, d), isLeft);
        wasm_v128_store(offsets + at, offset);
        j = wasm_i16x8_add(j, wasm_i16x8_splat(8));
    }
}

} // namespace Wasm

#endif
