// The blur and zoom filters in SSE2 and AVX-512.
//
// BlurPage's running value is a chain through the whole page: w = (w + s) div 4, where s, the
// sum of the new pixel above and the old pixels to the right and below, does not depend on w.
// Nested divisions by 4 merge, floor((floor(a / 4) + b) / 4) = floor((a + 4b) / 16), so over a
// group of four pixels the outputs are (w + P_k) div 4^k with P_k = s_1 + 4 s_2 + ... +
// 4^(k-1) s_k (at most 65025, a 16-bit lane), and the value after the group is (w + P_4) div
// 256. The P_k of many groups are formed side by side in vector lanes; only the step from one
// group's w to the next stays serial, and it is taken sixteen pixels at a time.
#include "effects/x86/blur_zoom_x86.h"

#include "base/simd_level.h"
#include "effects/zoom_windows.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

#include <array>

namespace X86 {

namespace {

// What the row above the page reads as.
alignas(64) constexpr std::array<uint8_t, 320> ZeroRow{};

// Per 16-bit lane of a group of four: the weight 4^(k-1) of s_k in P_k, and the multiplier
// 2^(16 - 2k) whose high product half is P_k div 4^k.
constexpr uint64_t GroupWeights = 0x0040'0010'0004'0001;
constexpr uint64_t GroupDivisors = 0x0100'0400'1000'4000;

// One step of the plain running average, for the pixels before the first whole vector.
inline uint32_t BlurStep(uint8_t* page, uint32_t o, uint32_t w, const uint8_t* above) {
    w = (w + above[o % 320] + page[o + 1] + page[o + 320]) >> 2;
    page[o] = static_cast<uint8_t>(w);
    return w;
}

// One output of the diagonal blur: the average of the four diagonal neighbours.
inline void DiagonalStep(uint8_t* page, uint32_t o) {
    page[o] =
        static_cast<uint8_t>((page[o - 321] + page[o + 319] + page[o - 319] + page[o + 321]) >> 2);
}

// The diagonal blur's first block of row 1 (offsets 321..383), whose leftmost vector read would
// start one byte before the page, one parity at a time.
void DiagonalFirstBlock(uint8_t* page, uint32_t parity, uint32_t end) {
    for (uint32_t o = parity == 1 ? 321 : 322; o < end; o += 2)
        DiagonalStep(page, o);
}

// Sixteen bytes widened to 16-bit lanes.
inline __m128i WidenEight(const uint8_t* bytes) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)),
                             _mm_setzero_si128());
}

TROX_AVX512_TARGET inline __m512i Load64(const uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

} // namespace

void BlurPageSse2(uint8_t* page) {
    const __m128i weights = _mm_set1_epi64x(static_cast<long long>(GroupWeights));
    const __m128i divisors = _mm_set1_epi64x(static_cast<long long>(GroupDivisors));
    // Row 0 from offset 1 up to the first whole vector (offset 0 is not changed).
    uint32_t w = page[0];
    for (uint32_t o = 1; o < 16; ++o)
        w = BlurStep(page, o, w, ZeroRow.data());
    for (uint32_t y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        for (uint32_t x = y == 0 ? 16 : 0; x < 320; x += 16) {
            // Sixteen pixels as two vectors of two groups each.
            __m128i p[2];
            for (uint32_t h = 0; h < 2; ++h) {
                const uint32_t at = x + 8 * h;
                const __m128i s =
                    _mm_add_epi16(_mm_add_epi16(WidenEight(above + at), WidenEight(row + at + 1)),
                                  WidenEight(row + at + 320));
                const __m128i t = _mm_mullo_epi16(s, weights);
                __m128i sum = _mm_add_epi16(t, _mm_slli_epi64(t, 16));
                p[h] = _mm_add_epi16(sum, _mm_slli_epi64(sum, 32));
            }
            // The w before each of the four groups, from the groups' P_4.
            const uint64_t q0 = static_cast<uint64_t>(_mm_extract_epi16(p[0], 3));
            const uint64_t q1 = static_cast<uint64_t>(_mm_extract_epi16(p[0], 7));
            const uint64_t q2 = static_cast<uint64_t>(_mm_extract_epi16(p[1], 3));
            const uint64_t q3 = static_cast<uint64_t>(_mm_extract_epi16(p[1], 7));
            const uint64_t c1 = w + q0, c2 = c1 + (q1 << 8), c3 = c2 + (q2 << 16);
            const auto lanes = [](uint64_t a, uint64_t b) {
                return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(a)),
                                          _mm_set1_epi16(static_cast<short>(b)));
            };
            const __m128i groups[2] = {lanes(w, c1 >> 8), lanes(c2 >> 16, c3 >> 24)};
            w = static_cast<uint32_t>((c3 + (q3 << 24)) >> 32);
            __m128i out[2];
            for (uint32_t h = 0; h < 2; ++h)
                out[h] = _mm_mulhi_epu16(_mm_add_epi16(groups[h], p[h]), divisors);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(out[0], out[1]));
        }
    }
}

// The AVX-512 kernel takes 64 pixels (16 groups) per step, and finds the w before every group
// without a serial step per group. With Q = P_4 div 256 and L = P_4 mod 256 of a group, the w
// after it is Q + c, where the carry c is 1 exactly when (w before it) + L >= 256. The w before
// a group is itself Q' + c' of the group before, so c = 1 when Q' + L >= 256 whatever c' is
// (generates), c = c' when Q' + L = 255 (propagates), and c = 0 otherwise: the carries of a
// binary addition. One 16-bit addition of the generate and propagate masks gives all sixteen,
// and only its carry out goes on to the next step.
TROX_AVX512_TARGET void BlurPageAvx512(uint8_t* page) {
    const __m512i weights = _mm512_set1_epi64(static_cast<long long>(GroupWeights));
    const __m512i divisors = _mm512_set1_epi64(static_cast<long long>(GroupDivisors));
    // The low byte of each 64-bit lane into all four of its 16-bit lanes.
    const __m512i spread = _mm512_set4_epi32(0x8008'8008, 0x8008'8008, 0x8000'8000, 0x8000'8000);
    const __m512i byteMax = _mm512_set1_epi64(255), one = _mm512_set1_epi64(1);
    const __m512i zero = _mm512_setzero_si512();
    // Widening 64 bytes by interleaving gives, per 128-bit lane, groups 4j and 4j + 1 in the low
    // half and 4j + 2 and 4j + 3 in the high half; packing them back restores the order. The Q
    // of the group before each one: in the low half from the high half's lane before (shifted
    // in across steps) and from its own pair, in the high half from both halves' pairs.
    const __m512i lowPairs = _mm512_setr_epi64(0, 0, 2, 2, 4, 4, 6, 6);
    const __m512i highBefore = _mm512_setr_epi64(1, 8, 3, 10, 5, 12, 7, 14);
    constexpr uint32_t LowGroups = 0x3333, HighGroups = 0xCCCC;

    uint32_t first = page[0];
    for (uint32_t o = 1; o < 64; ++o)
        first = BlurStep(page, o, first, ZeroRow.data());
    // Before the first vector: a group whose Q is the running value and whose carry is 0.
    __m512i qHighBefore = _mm512_set1_epi64(first);
    uint32_t carryIn = 0;
    for (uint32_t y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        for (uint32_t x = y == 0 ? 64 : 0; x < 320; x += 64) {
            const __m512i a = Load64(above + x), r = Load64(row + x + 1), b = Load64(row + x + 320);
            __m512i p[2];
            const __m512i sums[2] = {
                _mm512_add_epi16(
                    _mm512_add_epi16(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(r, zero)),
                    _mm512_unpacklo_epi8(b, zero)),
                _mm512_add_epi16(
                    _mm512_add_epi16(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(r, zero)),
                    _mm512_unpackhi_epi8(b, zero))};
            for (int h = 0; h < 2; ++h) {
                const __m512i t = _mm512_mullo_epi16(sums[h], weights);
                const __m512i sum = _mm512_add_epi16(t, _mm512_slli_epi64(t, 16));
                p[h] = _mm512_add_epi16(sum, _mm512_slli_epi64(sum, 32));
            }
            const __m512i qLow = _mm512_srli_epi64(p[0], 56), qHigh = _mm512_srli_epi64(p[1], 56);
            const __m512i before[2] = {
                _mm512_mask_permutexvar_epi64(_mm512_alignr_epi64(qHigh, qHighBefore, 7), 0xAA,
                                              lowPairs, qLow),
                _mm512_permutex2var_epi64(qLow, highBefore, qHigh)};
            qHighBefore = qHigh;
            uint32_t generate = 0, reach = 0; // reach: generates or propagates (Q' + L >= 255)
            for (int h = 0; h < 2; ++h) {
                const __m512i z = _mm512_add_epi64(
                    before[h], _mm512_and_si512(_mm512_srli_epi64(p[h], 48), byteMax));
                const uint32_t groups = h == 0 ? LowGroups : HighGroups;
                generate |= _pdep_u32(_mm512_cmpgt_epu64_mask(z, byteMax), groups);
                reach |= _pdep_u32(_mm512_cmpge_epu64_mask(z, byteMax), groups);
            }
            const uint32_t total = generate + reach + carryIn;
            carryIn = total >> 16;
            const uint32_t carries = total ^ generate ^ reach; // the carry into each group
            __m512i out[2];
            for (int h = 0; h < 2; ++h) {
                const auto mask =
                    static_cast<__mmask8>(_pext_u32(carries, h == 0 ? LowGroups : HighGroups));
                const __m512i w = _mm512_mask_add_epi64(before[h], mask, before[h], one);
                out[h] = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_shuffle_epi8(w, spread), p[h]),
                                            divisors);
            }
            _mm512_storeu_si512(row + x, _mm512_packus_epi16(out[0], out[1]));
        }
    }
}

// The diagonal blur: each pass reads only the other parity, so a pass is a plain map over the
// page. Offsets are taken as 16-bit lanes from reads at o - 321, o - 319, o + 319 and o + 321:
// the lane's high byte is the neighbour of an odd output, its low byte that of an even one.
// The reads of the last outputs reach offset 64320, inside the block's zero tail.

void DiagonalBlurPageSse2(uint8_t* page) {
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i highBytes = _mm_set1_epi16(static_cast<short>(0xFF00));
    const auto at = [page](uint32_t o) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(page + o));
    };
    DiagonalFirstBlock(page, 1, 336);
    for (uint32_t o = 336; o < 64000; o += 16) {
        const __m128i sum = _mm_add_epi16(
            _mm_add_epi16(_mm_srli_epi16(at(o - 321), 8), _mm_srli_epi16(at(o - 319), 8)),
            _mm_add_epi16(_mm_srli_epi16(at(o + 319), 8), _mm_srli_epi16(at(o + 321), 8)));
        const __m128i odd = _mm_and_si128(_mm_slli_epi16(sum, 6), highBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(page + o),
                         _mm_or_si128(_mm_and_si128(at(o), lowBytes), odd));
    }
    DiagonalFirstBlock(page, 0, 336);
    for (uint32_t o = 336; o < 64000; o += 16) {
        const auto low = [&](uint32_t from) { return _mm_and_si128(at(from), lowBytes); };
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(low(o - 321), low(o - 319)),
                                          _mm_add_epi16(low(o + 319), low(o + 321)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(page + o),
                         _mm_or_si128(_mm_and_si128(at(o), highBytes), _mm_srli_epi16(sum, 2)));
    }
}

TROX_AVX512_TARGET void DiagonalBlurPageAvx512(uint8_t* page) {
    const __m512i lowBytes = _mm512_set1_epi16(0x00FF);
    const auto at = [page](uint32_t o) { return page + o; };
    constexpr __mmask64 OddBytes = 0xAAAA'AAAA'AAAA'AAAA, EvenBytes = ~OddBytes;
    DiagonalFirstBlock(page, 1, 384);
    for (uint32_t o = 384; o < 64000; o += 64) {
        const __m512i sum =
            _mm512_add_epi16(_mm512_add_epi16(_mm512_srli_epi16(Load64(at(o - 321)), 8),
                                              _mm512_srli_epi16(Load64(at(o - 319)), 8)),
                             _mm512_add_epi16(_mm512_srli_epi16(Load64(at(o + 319)), 8),
                                              _mm512_srli_epi16(Load64(at(o + 321)), 8)));
        _mm512_mask_storeu_epi8(page + o, OddBytes, _mm512_slli_epi16(sum, 6));
    }
    DiagonalFirstBlock(page, 0, 384);
    for (uint32_t o = 384; o < 64000; o += 64) {
        const __m512i sum =
            _mm512_add_epi16(_mm512_add_epi16(_mm512_and_si512(Load64(at(o - 321)), lowBytes),
                                              _mm512_and_si512(Load64(at(o - 319)), lowBytes)),
                             _mm512_add_epi16(_mm512_and_si512(Load64(at(o + 319)), lowBytes),
                                              _mm512_and_si512(Load64(at(o + 321)), lowBytes)));
        _mm512_mask_storeu_epi8(page + o, EvenBytes, _mm512_srli_epi16(sum, 2));
    }
}

// ZoomPage: the groups of a 64-byte stretch of a row come from one 64-byte window and are
// placed by one byte permute (effects/zoom_windows.h).
TROX_AVX512_TARGET bool ZoomPageAvx512(Surface source, Surface dest, uint16_t zoom,
                                       uint16_t centreX, uint16_t centreY) {
    if (source.Bytes == dest.Bytes) return false;
    ZoomWindows<64> plan;
    if (!PlanZoomWindows(plan, zoom, centreX, centreY)) return false;
    __m512i permute[plan.Chunks];
    for (uint32_t chunk = 0; chunk < plan.Chunks; ++chunk)
        permute[chunk] = _mm512_load_si512(plan.Indices[chunk].data());
    ZoomRows(plan, source, dest, [&](uint8_t* to, const uint8_t* from) TROX_AVX512_TARGET {
        for (uint32_t chunk = 0; chunk < plan.Chunks; ++chunk)
            _mm512_storeu_si512(to + 64 * chunk,
                                _mm512_permutexvar_epi8(
                                    permute[chunk], _mm512_loadu_si512(from + plan.Window[chunk])));
    });
    return true;
}

} // namespace X86

#endif
