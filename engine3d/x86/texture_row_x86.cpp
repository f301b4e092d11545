// The texel offsets of a texture span in SSE2 and AVX-512: the walk from both ends steps the
// texture position by the same amounts from each end, so pixel J's position depends only on J,
// and whole vectors of pixels are formed at once.
#include "engine3d/x86/texture_row_x86.h"

#include "base/simd_level.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

namespace X86 {

// Forms eight pixels a step, lane J holding pixel J; since the loop runs while at <= N and stores
// whole vectors, it can write up to seven entries past N.
void TextureRowOffsetsSse2(const TextureRowJob& job, uint16_t* offsets) {
    const __m128i su = _mm_set1_epi16(job.Su), sv = _mm_set1_epi16(job.Sv);
    const __m128i n = _mm_set1_epi16(static_cast<short>(job.N));
    // Pixels below Split are walked from the left end, the rest from the right: for N = 5, Split =
    // 3, so pixels 0..2 take LeftBase - D(J) and 3..5 take RightBase + D(5 - J).
    const __m128i split = _mm_set1_epi16(static_cast<short>(job.N - job.N / 2));
    const __m128i left = _mm_set1_epi16(static_cast<short>(job.LeftBase));
    const __m128i right = _mm_set1_epi16(static_cast<short>(job.RightBase));
    const __m128i width = _mm_set1_epi16(320);
    __m128i j = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    for (int at = 0; at <= job.N; at += 8) {
        // A signed compare gives all-ones lanes where J < Split; SSE2 has no word blend, so this
        // mask selects through and/andnot.
        const __m128i isLeft = _mm_cmplt_epi16(j, split);
        // The step count from the nearer end: J on the left side, N - J on the right.
        const __m128i i =
            _mm_or_si128(_mm_and_si128(isLeft, j), _mm_andnot_si128(isLeft, _mm_sub_epi16(n, j)));
        // Arithmetic shifts keep the sign of negative steps, and each product keeps only its low
        // 16 bits.
        const __m128i d =
            _mm_add_epi16(_mm_mullo_epi16(_mm_srai_epi16(_mm_mullo_epi16(i, sv), 6), width),
                          _mm_srai_epi16(_mm_mullo_epi16(i, su), 6));
        const __m128i offset = _mm_or_si128(_mm_and_si128(isLeft, _mm_sub_epi16(left, d)),
                                            _mm_andnot_si128(isLeft, _mm_add_epi16(right, d)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets + at), offset);
        j = _mm_add_epi16(j, _mm_set1_epi16(8));
    }
}

// The same walk as the SSE2 form, 32 lanes a step, with a mask register doing the selects.
TROX_AVX512_TARGET void TextureRowOffsetsAvx512(const TextureRowJob& job, uint16_t* offsets) {
    const __m512i su = _mm512_set1_epi16(job.Su), sv = _mm512_set1_epi16(job.Sv);
    const __m512i n = _mm512_set1_epi16(static_cast<short>(job.N));
    const __m512i split = _mm512_set1_epi16(static_cast<short>(job.N - job.N / 2));
    const __m512i left = _mm512_set1_epi16(static_cast<short>(job.LeftBase));
    const __m512i right = _mm512_set1_epi16(static_cast<short>(job.RightBase));
    const __m512i width = _mm512_set1_epi16(320);
    // Words 0..31 packed four to a 64-bit element, lowest word first.
    __m512i j = _mm512_setr_epi64(
        0x0003'0002'0001'0000, 0x0007'0006'0005'0004, 0x000B'000A'0009'0008, 0x000F'000E'000D'000C,
        0x0013'0012'0011'0010, 0x0017'0016'0015'0014, 0x001B'001A'0019'0018, 0x001F'001E'001D'001C);
    for (int at = 0; at <= job.N; at += 32) {
        const __mmask32 isLeft = _mm512_cmplt_epi16_mask(j, split);
        // The blend takes its second operand where the mask bit is set, so left-side lanes keep J.
        const __m512i i = _mm512_mask_blend_epi16(isLeft, _mm512_sub_epi16(n, j), j);
        const __m512i d = _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_srai_epi16(_mm512_mullo_epi16(i, sv), 6), width),
            _mm512_srai_epi16(_mm512_mullo_epi16(i, su), 6));
        const __m512i offset =
            _mm512_mask_blend_epi16(isLeft, _mm512_add_epi16(right, d), _mm512_sub_epi16(left, d));
        // Whole 32-word stores can reach up to 31 entries past N.
        _mm512_storeu_si512(offsets + at, offset);
        j = _mm512_add_epi16(j, _mm512_set1_epi16(32));
    }
}

} // namespace X86

#endif
