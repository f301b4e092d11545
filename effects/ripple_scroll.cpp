// The ripple copy and the two-page scroller: the vector kernel where the processor has it,
// otherwise the plain copies.
#include "effects/ripple_scroll.h"

#include <algorithm>
#include <array>

#include "base/simd_level.h"
#include "base/tables.h"
#include "effects/reference/reference_effects.h"
#include "effects/wasm/ripple_scroll_wasm.h"
#include "effects/x86/ripple_scroll_x86.h"

#if TROX_X86_KERNELS || TROX_WASM_KERNELS
namespace {
// A ripple offset: a table entry divided by 8, rounded toward minus infinity (-8..8).
int RippleShift(uint32_t angle) {
    // Held to the table's own range, -64..64, so no move can leave the rows it belongs to.
    return std::clamp(RippleSinTable[angle % AngleSteps], -64, 64) >> 3;
}
} // namespace
#endif

void RippleCopy(uint16_t phase, Surface src, Surface dst) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS || TROX_WASM_KERNELS
    const SimdLevel level = ActiveSimdLevel();
    if ((level == SimdLevel::Avx512 || level == SimdLevel::Simd128) && src.Bytes != dst.Bytes) {
        std::array<int, 76> blockShift{};
        for (uint32_t g = 2; g <= 75; ++g)
            blockShift[g] = RippleShift((phase + g) * 16);
        std::array<int, 190> rowShift{};
        for (uint32_t y = 10; y <= 189; ++y)
            rowShift[y] = RippleShift((phase + y) * 8);
#if TROX_X86_KERNELS
        X86::RippleCopyAvx512(src.Bytes, dst.Bytes, rowShift.data(), blockShift.data());
#else
        Wasm::RippleCopy(src.Bytes, dst.Bytes, rowShift.data(), blockShift.data());
#endif
        return;
    }
#endif
    Reference::RippleCopy(phase, src, dst);
}

void ScrollPair(Surface dst, int16_t scroll) {
    Reference::ScrollPair(dst, scroll);
}
