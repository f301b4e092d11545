// Blur and zoom filters over whole Pages: the vector kernels where the processor has them,
// otherwise the plain filters.
#include "effects/blur_zoom.h"

#include "base/simd_level.h"
#include "effects/reference/reference_effects.h"
#include "effects/wasm/blur_zoom_wasm.h"
#include "effects/x86/blur_zoom_x86.h"

// SkipPageDrawing leaves the Page untouched. Otherwise ActiveSimdLevel selects a vector kernel if
// this build compiled one for that level, and any other level falls to the plain filter. That
// filter takes the whole Surface where the kernels take only its bytes.
void BlurPage(Surface target) {
    if (SkipPageDrawing) return;
    switch (ActiveSimdLevel()) {
#if TROX_X86_KERNELS
    case SimdLevel::Avx512:
        X86::BlurPageAvx512(target.Bytes);
        return;
    case SimdLevel::Sse2:
        X86::BlurPageSse2(target.Bytes);
        return;
#endif
#if TROX_WASM_KERNELS
    case SimdLevel::Simd128:
        Wasm::BlurPage(target.Bytes);
        return;
#endif
    default:
        break;
    }
    Reference::BlurPage(target);
}

// Same dispatch as BlurPage, with the diagonal kernels.
void DiagonalBlurPage(Surface target) {
    if (SkipPageDrawing) return;
    switch (ActiveSimdLevel()) {
#if TROX_X86_KERNELS
    case SimdLevel::Avx512:
        X86::DiagonalBlurPageAvx512(target.Bytes);
        return;
    case SimdLevel::Sse2:
        X86::DiagonalBlurPageSse2(target.Bytes);
        return;
#endif
#if TROX_WASM_KERNELS
    case SimdLevel::Simd128:
        Wasm::DiagonalBlurPage(target.Bytes);
        return;
#endif
    default:
        break;
    }
    Reference::DiagonalBlurPage(target);
}

void ZoomPage(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    // The zoom kernels report whether they handled the call; a false result falls through to the
    // plain filter, as does any other level.
    if (ActiveSimdLevel() == SimdLevel::Avx512 &&
        X86::ZoomPageAvx512(src, dst, zoom, centreX, centreY))
        return;
#endif
#if TROX_WASM_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Simd128 && Wasm::ZoomPage(src, dst, zoom, centreX, centreY))
        return;
#endif
    Reference::ZoomPage(src, dst, zoom, centreX, centreY);
}
