// The ripple copy in AVX-512: the group offsets are the same for every row, so a row's 74 groups
// come from 128-byte windows of its source row through five fixed byte permutes.
#include "effects/x86/ripple_scroll_x86.h"

#include "base/simd_level.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

#include <array>

namespace X86 {

TROX_AVX512_TARGET void RippleCopyAvx512(const uint8_t* src, uint8_t* dst, const int* rowShift,
                                         const int* blockShift) {
    // Stretch c holds groups 2 + 16c .. 17 + 16c (the last one 10 groups): 64 destination
    // bytes from the 128 source bytes that start 8 before the stretch.
    constexpr int Stretches = 5;
    alignas(64) std::array<std::array<uint8_t, 64>, Stretches> indices{};
    for (int c = 0; c < Stretches; ++c)
        for (int i = 0; i < 64; ++i) {
            const int g = 2 + 16 * c + i / 4;
            indices[c][i] =
                static_cast<uint8_t>(g <= 75 ? 8 + 4 * (i / 4) + blockShift[g] + i % 4 : 0);
        }
    __m512i permute[Stretches];
    for (int c = 0; c < Stretches; ++c)
        permute[c] = _mm512_load_si512(indices[c].data());
    constexpr __mmask64 LastStretch = (__mmask64{1} << 40) - 1;
    for (int y = 10; y <= 189; ++y) {
        const uint8_t* from = src + y * 320 + 10 - 8;
        uint8_t* to = dst + y * 320 + 10 + rowShift[y];
        for (int c = 0; c < Stretches; ++c) {
            const __m512i low = _mm512_loadu_si512(from + 64 * c);
            const __m512i high = _mm512_loadu_si512(from + 64 * c + 64);
            const __m512i bytes = _mm512_permutex2var_epi8(low, permute[c], high);
            if (c < Stretches - 1) {
                _mm512_storeu_si512(to + 64 * c, bytes);
            } else {
                _mm512_mask_storeu_epi8(to + 64 * c, LastStretch, bytes);
            }
        }
    }
}

} // namespace X86

#endif
