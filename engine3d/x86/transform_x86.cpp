// The object rotation in AVX-512: 32 points a step, their coordinates taken apart into three
// vectors of 16-bit lanes, turned with 16-bit products (which keep their low 16 bits, as the
// plain rotation's do) and put back together.
#include "engine3d/x86/transform_x86.h"

#include "base/simd_level.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

#include <array>

namespace X86 {

namespace {

// Words of 32 points (96 words in three vectors): component C of point i is word 3i + C.
struct Shuffles {
    // Taking apart: per component, the word of each point within the first two vectors (or,
    // where ToThird is set, within the third).
    __m512i Apart[3];
    __mmask32 ToThird[3];
    // Putting together: per output vector, each word's point in the x or y vector (0..31 and
    // 32..63), or (where FromZ is set) in the z vector.
    __m512i Together[3];
    __mmask32 FromZ[3];
};

TROX_AVX512_TARGET Shuffles MakeShuffles() {
    Shuffles s{};
    for (int c = 0; c < 3; ++c) {
        alignas(64) std::array<uint16_t, 32> index{};
        __mmask32 third = 0;
        for (int i = 0; i < 32; ++i) {
            const int word = 3 * i + c;
            index[static_cast<size_t>(i)] = static_cast<uint16_t>(word & 63);
            if (word >= 64) third |= __mmask32{1} << i;
        }
        s.Apart[static_cast<size_t>(c)] = _mm512_load_si512(index.data());
        s.ToThird[static_cast<size_t>(c)] = third;
    }
    for (int o = 0; o < 3; ++o) {
        alignas(64) std::array<uint16_t, 32> index{};
        __mmask32 fromZ = 0;
        for (int l = 0; l < 32; ++l) {
            const int word = 32 * o + l, point = word / 3, component = word % 3;
            index[static_cast<size_t>(l)] =
                static_cast<uint16_t>(component == 1 ? 32 + point : point);
            if (component == 2) fromZ |= __mmask32{1} << l;
        }
        s.Together[static_cast<size_t>(o)] = _mm512_load_si512(index.data());
        s.FromZ[static_cast<size_t>(o)] = fromZ;
    }
    return s;
}

// (p + q) >> 8 in 16-bit lanes, the shift arithmetic.
TROX_AVX512_TARGET inline __m512i SumShift(__m512i p, __m512i q) {
    return _mm512_srai_epi16(_mm512_add_epi16(p, q), 8);
}
TROX_AVX512_TARGET inline __m512i DifferenceShift(__m512i p, __m512i q) {
    return _mm512_srai_epi16(_mm512_sub_epi16(p, q), 8);
}

} // namespace

TROX_AVX512_TARGET void RotatePointsAvx512(const VertexRec* points, VertexRec* out, size_t count,
                                           const TurnFactors& turn, int16_t addX, int16_t addY) {
    static_assert(sizeof(VertexRec) == 6);
    static const Shuffles shuffles = MakeShuffles();
    const __m512i sinA = _mm512_set1_epi16(turn.SinA), cosA = _mm512_set1_epi16(turn.CosA);
    const __m512i sinB = _mm512_set1_epi16(turn.SinB), cosB = _mm512_set1_epi16(turn.CosB);
    const __m512i sinC = _mm512_set1_epi16(turn.SinC), cosC = _mm512_set1_epi16(turn.CosC);
    const __m512i moveX = _mm512_set1_epi16(addX), moveY = _mm512_set1_epi16(addY);
    const auto* from = reinterpret_cast<const int16_t*>(points);
    auto* to = reinterpret_cast<int16_t*>(out);
    for (size_t first = 0; first < count; first += 32) {
        // The last step's missing words read and write nothing.
        const size_t words = 3 * (count - first < 32 ? count - first : 32);
        __mmask32 part[3];
        __m512i in[3];
        for (size_t v = 0; v < 3; ++v) {
            const size_t inVector = words > 32 * v ? words - 32 * v : 0;
            part[v] = inVector >= 32
                          ? ~__mmask32{0}
                          : static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(inVector)));
            in[v] = _mm512_maskz_loadu_epi16(part[v], from + 3 * first + 32 * v);
        }
        __m512i c[3];
        for (size_t k = 0; k < 3; ++k) {
            c[k] = _mm512_permutex2var_epi16(in[0], shuffles.Apart[k], in[1]);
            c[k] =
                _mm512_mask_permutexvar_epi16(c[k], shuffles.ToThird[k], shuffles.Apart[k], in[2]);
        }
        const __m512i x = c[0], y = c[1], z = c[2];
        const __m512i y1 =
            DifferenceShift(_mm512_mullo_epi16(y, cosA), _mm512_mullo_epi16(z, sinA));
        const __m512i z1 = SumShift(_mm512_mullo_epi16(y, sinA), _mm512_mullo_epi16(z, cosA));
        const __m512i x1 = SumShift(_mm512_mullo_epi16(x, cosB), _mm512_mullo_epi16(z1, sinB));
        const __m512i z2 =
            DifferenceShift(_mm512_mullo_epi16(z1, cosB), _mm512_mullo_epi16(x, sinB));
        const __m512i x2 =
            DifferenceShift(_mm512_mullo_epi16(x1, cosC), _mm512_mullo_epi16(y1, sinC));
        const __m512i y2 = SumShift(_mm512_mullo_epi16(x1, sinC), _mm512_mullo_epi16(y1, cosC));
        const __m512i outX = _mm512_add_epi16(x2, moveX), outY = _mm512_add_epi16(y2, moveY);
        for (size_t v = 0; v < 3; ++v) {
            __m512i words32 = _mm512_permutex2var_epi16(outX, shuffles.Together[v], outY);
            words32 =
                _mm512_mask_permutexvar_epi16(words32, shuffles.FromZ[v], shuffles.Together[v], z2);
            _mm512_mask_storeu_epi16(to + 3 * first + 32 * v, part[v], words32);
        }
    }
}

} // namespace X86

#endif
