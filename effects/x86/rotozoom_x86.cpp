// The rotozoom family and the quadrant mirror in SSE2 and AVX-512.
//
// A row of a rotozoom is built in three sweeps: the texel index of every pixel, formed in
// vector lanes from the two 16-bit coordinates that step linearly along the row; the texel
// fetches, one byte load each, which no vector instruction does faster on the tile; and the
// member's write rule, applied to the row in vector lanes.
#include "effects/x86/rotozoom_x86.h"

#include "base/simd_level.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

#include <array>

namespace X86 {

namespace {

// Room for a row's indices and texels, rounded up to whole vectors.
constexpr int RowRoom = 320 + 64;

// Fetches the texels of Count indices.
void FetchTexels(const uint8_t* tile, const uint16_t* indices, uint8_t* texels, int count) {
    for (int n = 0; n < count; n += 4) {
        texels[n] = tile[indices[n]];
        texels[n + 1] = tile[indices[n + 1]];
        texels[n + 2] = tile[indices[n + 2]];
        texels[n + 3] = tile[indices[n + 3]];
    }
}

// The plain write rules, for the last pixels of a row that do not fill a vector.
template <RotoWrite W> inline void WritePlain(uint8_t& pixel, uint8_t t) {
    if constexpr (W == RotoWrite::Opaque1) {
        if (t >= 1 && t <= 127) pixel = t;
    } else if constexpr (W == RotoWrite::Opaque12) {
        if (t >= 12 && t <= 127) pixel = t;
    } else if constexpr (W == RotoWrite::Always) {
        pixel = t;
    } else {
        if (t == 128) pixel = static_cast<uint8_t>(pixel + 128);
    }
}

template <RotoWrite W> void RowsSse2(const RotoRows& job) {
    alignas(16) std::array<uint16_t, RowRoom> indices;
    alignas(16) std::array<uint8_t, RowRoom> texels;
    const __m128i lanes = _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    const __m128i du = _mm_set1_epi16(static_cast<short>(job.Du));
    const __m128i dv = _mm_set1_epi16(static_cast<short>(job.Dv));
    const __m128i stepX = _mm_slli_epi16(du, 3), stepY = _mm_slli_epi16(dv, 3);
    const __m128i columnBits = _mm_set1_epi16(0x7F), rowBits = _mm_set1_epi16(0x3F80);
    const int rounded = (job.Steps + 7) & ~7;
    for (int r = 0; r < job.Rows; ++r) {
        // The coordinates after steps 1..8, then eight steps further per vector.
        __m128i x = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(job.StartX[r])),
                                  _mm_mullo_epi16(lanes, du));
        __m128i y = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(job.StartY[r])),
                                  _mm_mullo_epi16(lanes, dv));
        for (int n = 0; n < rounded; n += 8) {
            const __m128i index = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 8), columnBits),
                                               _mm_and_si128(_mm_srli_epi16(y, 1), rowBits));
            _mm_store_si128(reinterpret_cast<__m128i*>(indices.data() + n), index);
            x = _mm_add_epi16(x, stepX);
            y = _mm_add_epi16(y, stepY);
        }
        FetchTexels(job.Tile, indices.data(), texels.data(), rounded);

        uint8_t* out = job.Dst + r * 320 + job.FirstColumn;
        int n = 0;
        for (; n + 16 <= job.Steps; n += 16) {
            const __m128i t = _mm_load_si128(reinterpret_cast<const __m128i*>(texels.data() + n));
            auto* at = reinterpret_cast<__m128i*>(out + n);
            if constexpr (W == RotoWrite::Always) {
                _mm_storeu_si128(at, t);
            } else {
                const __m128i old = _mm_loadu_si128(at);
                __m128i result;
                if constexpr (W == RotoWrite::MaskAdd) {
                    // Adding 128 modulo 256 flips the top bit.
                    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
                    result = _mm_xor_si128(old, _mm_and_si128(_mm_cmpeq_epi8(t, top), top));
                } else {
                    // 1..127 (12..127) are the texels that read as signed are above 0 (11).
                    const __m128i floor = _mm_set1_epi8(W == RotoWrite::Opaque1 ? 0 : 11);
                    const __m128i keep = _mm_cmpgt_epi8(t, floor);
                    result = _mm_or_si128(_mm_and_si128(keep, t), _mm_andnot_si128(keep, old));
                }
                _mm_storeu_si128(at, result);
            }
        }
        for (; n < job.Steps; ++n)
            WritePlain<W>(out[n], texels[static_cast<size_t>(n)]);
    }
}

template <RotoWrite W> TROX_AVX512_TARGET void RowsAvx512(const RotoRows& job) {
    alignas(64) std::array<uint16_t, RowRoom> indices;
    alignas(64) std::array<uint8_t, RowRoom> texels;
    const __m512i lanes = _mm512_setr_epi64(
        0x0004'0003'0002'0001, 0x0008'0007'0006'0005, 0x000C'000B'000A'0009, 0x0010'000F'000E'000D,
        0x0014'0013'0012'0011, 0x0018'0017'0016'0015, 0x001C'001B'001A'0019, 0x0020'001F'001E'001D);
    const __m512i du = _mm512_set1_epi16(static_cast<short>(job.Du));
    const __m512i dv = _mm512_set1_epi16(static_cast<short>(job.Dv));
    const __m512i stepX = _mm512_slli_epi16(du, 5), stepY = _mm512_slli_epi16(dv, 5);
    const __m512i columnBits = _mm512_set1_epi16(0x7F), rowBits = _mm512_set1_epi16(0x3F80);
    const int rounded = (job.Steps + 31) & ~31;
    for (int r = 0; r < job.Rows; ++r) {
        __m512i x = _mm512_add_epi16(_mm512_set1_epi16(static_cast<short>(job.StartX[r])),
                                     _mm512_mullo_epi16(lanes, du));
        __m512i y = _mm512_add_epi16(_mm512_set1_epi16(static_cast<short>(job.StartY[r])),
                                     _mm512_mullo_epi16(lanes, dv));
        for (int n = 0; n < rounded; n += 32) {
            const __m512i index =
                _mm512_ternarylogic_epi64(_mm512_and_si512(_mm512_srli_epi16(x, 8), columnBits),
                                          _mm512_srli_epi16(y, 1), rowBits, 0xF8); // a | (b & c)
            _mm512_store_si512(indices.data() + n, index);
            x = _mm512_add_epi16(x, stepX);
            y = _mm512_add_epi16(y, stepY);
        }
        FetchTexels(job.Tile, indices.data(), texels.data(), rounded);

        uint8_t* out = job.Dst + r * 320 + job.FirstColumn;
        for (int n = 0; n < job.Steps; n += 64) {
            const int count = job.Steps - n < 64 ? job.Steps - n : 64;
            const __mmask64 inside = count == 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
            const __m512i t = _mm512_load_si512(texels.data() + n);
            if constexpr (W == RotoWrite::Always) {
                _mm512_mask_storeu_epi8(out + n, inside, t);
            } else if constexpr (W == RotoWrite::MaskAdd) {
                const __m512i top = _mm512_set1_epi8(static_cast<char>(0x80));
                const __mmask64 add = _mm512_mask_cmpeq_epi8_mask(inside, t, top);
                const __m512i old = _mm512_maskz_loadu_epi8(add, out + n);
                _mm512_mask_storeu_epi8(out + n, add, _mm512_xor_si512(old, top));
            } else {
                const __m512i floor = _mm512_set1_epi8(W == RotoWrite::Opaque1 ? 0 : 11);
                _mm512_mask_storeu_epi8(out + n, _mm512_mask_cmpgt_epi8_mask(inside, t, floor), t);
            }
        }
    }
}

// Reverses the order of 16 bytes with SSE2's word shuffles and shifts.
inline __m128i ReverseSixteen(__m128i v) {
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflelo_epi16(_mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                            _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

} // namespace

void RotoRowsSse2(const RotoRows& job, RotoWrite write) {
    switch (write) {
    case RotoWrite::Opaque1:
        return RowsSse2<RotoWrite::Opaque1>(job);
    case RotoWrite::Opaque12:
        return RowsSse2<RotoWrite::Opaque12>(job);
    case RotoWrite::Always:
        return RowsSse2<RotoWrite::Always>(job);
    case RotoWrite::MaskAdd:
        return RowsSse2<RotoWrite::MaskAdd>(job);
    }
}

void RotoRowsAvx512(const RotoRows& job, RotoWrite write) {
    switch (write) {
    case RotoWrite::Opaque1:
        return RowsAvx512<RotoWrite::Opaque1>(job);
    case RotoWrite::Opaque12:
        return RowsAvx512<RotoWrite::Opaque12>(job);
    case RotoWrite::Always:
        return RowsAvx512<RotoWrite::Always>(job);
    case RotoWrite::MaskAdd:
        return RowsAvx512<RotoWrite::MaskAdd>(job);
    }
}

// The mirror: the top half's rows, each left half reversed into its right half, then the top
// half reversed byte for byte into the bottom half (byte 63999 - k = byte k).

void MirrorQuadrantsSse2(uint8_t* page) {
    const auto load = [](const uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const auto store = [](uint8_t* at, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
    };
    for (int y = 0; y < 100; ++y) {
        uint8_t* row = page + y * 320;
        for (int x = 0; x < 160; x += 16)
            store(row + 304 - x, ReverseSixteen(load(row + x)));
    }
    for (int k = 0; k < 32000; k += 16)
        store(page + 63984 - k, ReverseSixteen(load(page + k)));
}

TROX_AVX512_TARGET void MirrorQuadrantsAvx512(uint8_t* page) {
    alignas(64) std::array<uint8_t, 64> backwards;
    for (int i = 0; i < 64; ++i)
        backwards[static_cast<size_t>(i)] = static_cast<uint8_t>(63 - i);
    const __m512i reverse64 = _mm512_load_si512(backwards.data());
    const __m256i reverse32 =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(backwards.data() + 32));
    for (int y = 0; y < 100; ++y) {
        uint8_t* row = page + y * 320;
        for (int x = 0; x < 160; x += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 288 - x),
                                _mm256_permutexvar_epi8(reverse32, v));
        }
    }
    for (int k = 0; k < 32000; k += 64)
        _mm512_storeu_si512(page + 63936 - k,
                            _mm512_permutexvar_epi8(reverse64, _mm512_loadu_si512(page + k)));
}

} // namespace X86

#endif
