// The triangle fillers in AVX-512.
//
// The plain fillers walk each edge into a table of row ends and then fill the rows. An edge
// walked from its two ends records, k steps from an end, one point on the row k rows away from
// that end (the two walks meet in the middle, where for an even length both record a point on
// the same row, first the one from end a); the flat filler's single-ended walk likewise records
// one point per row, and a level edge records both its ends on its row. So the points a row
// receives can be computed from the row alone: here sixteen rows at a time, one per vector
// lane, each edge's two ends in the walk's order. A row's left end is the first point with the
// smallest column and its right end the first with the largest, as in the table. The rows are
// then filled with masked vector stores, without a loop over each pixel.
#include "engine3d/x86/triangles_x86.h"

#include "base/simd_level.h"

#if TROX_X86_KERNELS

#include "base/x86_intrinsics.h"

#include <array>
#include <climits>

#include "engine3d/exact_division.h"
#include "engine3d/raster_rows.h"

namespace X86 {

namespace {

using namespace Raster;

enum class Family { Flat, Gouraud, Texture };

// One end of an edge as the walk records it: the point k steps from this end lies on row
// Base + k * Sign of the end, that is k = Dir * (row - Base), for k = 0..Last. Its column and
// attributes step away from the end's by Toward (-1 from end a, +1 from end b) times the
// edge's steps.
struct EdgeEnd {
    int32_t Base, Dir, Last, Toward;
    int32_t X0, Sx; // column: X0 + Toward * (k Sx >> 10), or (texture) of the 16-bit k Sx >> 8
    int32_t A0, As; // Gouraud: colour accumulator A0 + k As (16-bit) >> 6; texture: u from U0, Su
    int32_t B0, Bs; // texture: v from V0, Sv
};

// The ends of a triangle's three edges, in the walk's order, and how many there are.
struct EdgeEnds {
    std::array<EdgeEnd, 6> Ends;
    int Count = 0;
    void Add(const EdgeEnd& end) { Ends[static_cast<size_t>(Count++)] = end; }
};

// The two ends of the edge (xa, ya) to (xb, yb).
template <Family F>
inline __attribute__((always_inline)) void AddEdge(EdgeEnds& ends, int16_t xa, int16_t ya,
                                                   int16_t xb, int16_t yb, int32_t aa, int32_t ab,
                                                   int32_t ba, int32_t bb) {
    const int32_t dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : (dy < 0 ? -dy : dy);
    const int32_t sign = dy >= 0 ? 1 : -1;
    const Divisor length = DivisorOf(static_cast<uint32_t>(n));
    if constexpr (F == Family::Texture) {
        const int32_t sx = Wrap16(TruncDiv16(Wrap16((xa - xb) * 256), length));
        const int32_t su = Wrap16(TruncDiv16(Wrap16((aa - ab) * 256), length));
        const int32_t sv = Wrap16(TruncDiv16(Wrap16((ba - bb) * 256), length));
        ends.Add({ya, -sign, n / 2, -1, xa, sx, aa, su, ba, sv});
        ends.Add({yb, sign, n / 2, 1, xb, sx, ab, su, bb, sv});
    } else {
        const int32_t sx = TruncDiv((xa - xb) * 1024, length);
        if constexpr (F == Family::Gouraud) {
            const int32_t cs = Wrap16(TruncDiv((ab - aa) * 64, length));
            ends.Add({ya, -sign, n / 2, -1, xa, sx, aa * 64, cs, 0, 0});
            ends.Add({yb, sign, n / 2, 1, xb, sx, ab * 64, -cs, 0, 0});
        } else if (dy != 0) {
            // Walked from end a only, to the other end.
            ends.Add({ya, -sign, n, -1, xa, sx, 0, 0, 0, 0});
        } else {
            // A level edge: its two ends.
            ends.Add({ya, 1, 0, -1, xa, sx, 0, 0, 0, 0});
            ends.Add({yb, 1, 0, 1, xb, sx, 0, 0, 0, 0});
        }
    }
}

// The row ends of sixteen rows, as columns and attributes; a row not reached has its left
// column above its right one.
struct RowBlock {
    alignas(64) std::array<int32_t, 16> LeftX, RightX;
    alignas(64) std::array<uint32_t, 16> LeftA, RightA;
};

// The 16-bit value of v, sign-extended.
TROX_AVX512_TARGET inline __m512i Signed16(__m512i v) {
    return _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 16);
}
// The low 16 bits of v as a signed number, shifted right by 8 (arithmetically).
TROX_AVX512_TARGET inline __m512i Signed16Over256(__m512i v) {
    return _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 24);
}

template <Family F>
TROX_AVX512_TARGET void FoldRows(const EdgeEnds& ends, int first, RowBlock& block) {
    const __m512i rows =
        _mm512_add_epi32(_mm512_set1_epi32(first),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    __m512i leftX = _mm512_set1_epi32(INT_MAX), rightX = _mm512_set1_epi32(INT_MIN);
    __m512i leftA = _mm512_setzero_si512(), rightA = _mm512_setzero_si512();
    for (int e = 0; e < ends.Count; ++e) {
        const EdgeEnd& end = ends.Ends[static_cast<size_t>(e)];
        const __m512i toward = _mm512_set1_epi32(end.Toward);
        const __m512i k = _mm512_mullo_epi32(_mm512_sub_epi32(rows, _mm512_set1_epi32(end.Base)),
                                             _mm512_set1_epi32(end.Dir));
        // 0 <= k <= Last (a negative k reads as a large unsigned number).
        const __mmask16 valid = _mm512_cmple_epu32_mask(k, _mm512_set1_epi32(end.Last));
        if (valid == 0) continue;
        const __m512i kx = _mm512_mullo_epi32(k, _mm512_set1_epi32(end.Sx));
        const __m512i offset =
            F == Family::Texture ? Signed16Over256(kx) : _mm512_srai_epi32(kx, 10);
        const __m512i x = Signed16(
            _mm512_add_epi32(_mm512_set1_epi32(end.X0), _mm512_mullo_epi32(offset, toward)));
        __m512i attributes;
        if constexpr (F == Family::Flat) {
            attributes = _mm512_setzero_si512();
        } else if constexpr (F == Family::Gouraud) {
            const __m512i acc = _mm512_add_epi32(_mm512_set1_epi32(end.A0),
                                                 _mm512_mullo_epi32(k, _mm512_set1_epi32(end.As)));
            attributes = _mm512_and_si512(
                _mm512_srli_epi32(_mm512_and_si512(acc, _mm512_set1_epi32(0xFFFF)), 6),
                _mm512_set1_epi32(0xFF));
        } else {
            const auto coordinate = [&](int32_t start, int32_t step) TROX_AVX512_TARGET {
                const __m512i walked =
                    Signed16Over256(_mm512_mullo_epi32(k, _mm512_set1_epi32(step)));
                return _mm512_add_epi32(_mm512_set1_epi32(start),
                                        _mm512_mullo_epi32(walked, toward));
            };
            attributes = _mm512_or_si512(
                _mm512_and_si512(coordinate(end.A0, end.As), _mm512_set1_epi32(0xFFFF)),
                _mm512_slli_epi32(coordinate(end.B0, end.Bs), 16));
        }
        const __mmask16 left = _mm512_mask_cmplt_epi32_mask(valid, x, leftX);
        const __mmask16 right = _mm512_mask_cmpgt_epi32_mask(valid, x, rightX);
        leftX = _mm512_mask_mov_epi32(leftX, left, x);
        leftA = _mm512_mask_mov_epi32(leftA, left, attributes);
        rightX = _mm512_mask_mov_epi32(rightX, right, x);
        rightA = _mm512_mask_mov_epi32(rightA, right, attributes);
    }
    _mm512_store_si512(block.LeftX.data(), leftX);
    _mm512_store_si512(block.RightX.data(), rightX);
    _mm512_store_si512(block.LeftA.data(), leftA);
    _mm512_store_si512(block.RightA.data(), rightA);
}

// The first Count bits set.
TROX_AVX512_TARGET inline __mmask64 FirstBytes(uint32_t count) {
    return count >= 64 ? ~__mmask64{0} : _bzhi_u64(~uint64_t{0}, count);
}

// Columns X1..X2 of row Y (X1 <= X2), as FlatSpan.
TROX_AVX512_TARGET void FlatRow(int32_t x1, int32_t x2, int32_t y, uint8_t colour, Surface target) {
    const uint16_t start = OffsetOf(x1, y);
    const auto count = static_cast<uint32_t>(x2 - x1 + 1);
    if (start + count > PageBytes)
        return FlatSpan(Wrap16(x1), Wrap16(x2), Wrap16(y), colour, target);
    const __m512i fill = _mm512_set1_epi8(static_cast<char>(colour));
    for (uint32_t j = 0; j < count; j += 64)
        _mm512_mask_storeu_epi8(target.Bytes + start + j, FirstBytes(count - j), fill);
}

// As GouraudSpan (Xa <= Xb).
TROX_AVX512_TARGET void GouraudRow(int32_t xa, int32_t xb, int32_t y, uint8_t ca, uint8_t cb,
                                   Surface target) {
    const int32_t n = xb > xa ? xb - xa : 1;
    const uint16_t start = OffsetOf(xa, y);
    const auto count = static_cast<uint32_t>(n + 1);
    if (start + count > PageBytes)
        return GouraudSpan(Wrap16(xa), Wrap16(xb), Wrap16(y), ca, cb, target);
    // A row whose ends coincide runs from its right end: its colours are exchanged.
    if (xa >= xb) std::swap(ca, cb);
    const int16_t step =
        Wrap16(TruncDiv16(Wrap16((cb - ca) * 256 + 256), DivisorOf(static_cast<uint32_t>(n))));
    // The accumulator after j steps, for 32 pixels at a time; its high byte is the colour.
    const __m512i lanes = _mm512_setr_epi64(
        0x0003'0002'0001'0000, 0x0007'0006'0005'0004, 0x000B'000A'0009'0008, 0x000F'000E'000D'000C,
        0x0013'0012'0011'0010, 0x0017'0016'0015'0014, 0x001B'001A'0019'0018, 0x001F'001E'001D'001C);
    const __m512i ramp = _mm512_mullo_epi16(lanes, _mm512_set1_epi16(step));
    for (uint32_t j = 0; j < count; j += 32) {
        const auto acc = static_cast<uint16_t>((ca << 8) + j * static_cast<uint16_t>(step));
        const __m512i colours = _mm512_srli_epi16(
            _mm512_add_epi16(_mm512_set1_epi16(static_cast<short>(acc)), ramp), 8);
        _mm256_mask_storeu_epi8(target.Bytes + start + j,
                                static_cast<__mmask32>(FirstBytes(count - j)),
                                _mm512_cvtepi16_epi8(colours));
    }
}

// The set-up of sixteen texture rows (as PrepareTextureRow), formed side by side: each row's
// length n, its 16-bit steps and end offsets, and where it starts in the target.
struct TextureBlock {
    alignas(64) std::array<int16_t, 16> N, Split, Su, Sv, LeftBase, RightBase;
    alignas(64) std::array<int32_t, 16> Start;
    __mmask16 Direct; // rows drawn straight into the target (the others wrap or alias)
};

// A / N truncated, for |A| <= 2^15 and 1 <= N < 2^16, in single precision. Both convert
// exactly, and the rounded quotient truncates to the integer quotient: an inexact quotient q
// lies at least 1/N from an integer, while rounding moves it by at most 2^-8 / N.
TROX_AVX512_TARGET inline __m512i TruncDivide(__m512i a, __m512i n) {
    return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(a), _mm512_cvtepi32_ps(n)));
}

TROX_AVX512_TARGET void PrepareTextureBlock(const RowBlock& rows, int first, bool aliased,
                                            TextureBlock& block) {
    const __m512i left = _mm512_load_si512(rows.LeftX.data());
    const __m512i right = _mm512_load_si512(rows.RightX.data());
    const __m512i leftUV = _mm512_load_si512(rows.LeftA.data());
    const __m512i rightUV = _mm512_load_si512(rows.RightA.data());
    const __mmask16 set = _mm512_cmple_epi32_mask(left, right);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i n = _mm512_max_epi32(_mm512_sub_epi32(right, left), one);
    const __m512i ul = Signed16(leftUV), vl = _mm512_srai_epi32(leftUV, 16);
    const __m512i ur = Signed16(rightUV), vr = _mm512_srai_epi32(rightUV, 16);
    const auto step = [&](__m512i from, __m512i to) TROX_AVX512_TARGET {
        return TruncDivide(Signed16(_mm512_slli_epi32(_mm512_sub_epi32(from, to), 6)), n);
    };
    const __m512i clamped = _mm512_min_epi32(n, _mm512_set1_epi32(LineBufferBytes - 1));
    const __m512i width = _mm512_set1_epi32(320);
    const auto store16 = [](std::array<int16_t, 16>& to, __m512i v) TROX_AVX512_TARGET {
        _mm256_store_si256(reinterpret_cast<__m256i*>(to.data()), _mm512_cvtepi32_epi16(v));
    };
    store16(block.N, clamped);
    store16(block.Split, _mm512_sub_epi32(clamped, _mm512_srli_epi32(clamped, 1)));
    store16(block.Su, step(ul, ur));
    store16(block.Sv, step(vl, vr));
    store16(block.LeftBase, _mm512_add_epi32(_mm512_mullo_epi32(vl, width), ul));
    store16(block.RightBase, _mm512_add_epi32(_mm512_mullo_epi32(vr, width), ur));
    const __m512i rowsFrom =
        _mm512_add_epi32(_mm512_set1_epi32(first),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m512i start = _mm512_and_si512(
        _mm512_add_epi32(_mm512_mullo_epi32(rowsFrom, width), left), _mm512_set1_epi32(0xFFFF));
    _mm512_store_si512(block.Start.data(), start);
    const __mmask16 fits = _mm512_cmple_epi32_mask(
        _mm512_add_epi32(_mm512_add_epi32(start, clamped), one), _mm512_set1_epi32(PageBytes));
    block.Direct = aliased ? 0 : static_cast<__mmask16>(set & fits);
}

// The pixels of a block's rows that go straight into the target, as a list: where each one
// lies in the target and which texel it takes. Rows are appended in order and the list is
// drawn in order, so a pixel two rows reach ends as the later row leaves it.
struct PixelList {
    static constexpr size_t Room = 16 * LineBufferBytes + 32; // room for a last whole vector
    alignas(64) std::array<uint16_t, Room> Texel;
    alignas(64) std::array<uint16_t, Room> Pixel;
    uint32_t Count = 0;
};

// Appends row Lane of a block, as SampleRowFromBothEnds samples it: the texel offsets of 32
// pixels at a time in vector lanes.
TROX_AVX512_TARGET void AppendBlockRow(const TextureBlock& block, size_t lane, PixelList& list) {
    const __m512i su = _mm512_set1_epi16(block.Su[lane]), sv = _mm512_set1_epi16(block.Sv[lane]);
    const __m512i n = _mm512_set1_epi16(block.N[lane]);
    const __m512i split = _mm512_set1_epi16(block.Split[lane]);
    const __m512i left = _mm512_set1_epi16(block.LeftBase[lane]);
    const __m512i right = _mm512_set1_epi16(block.RightBase[lane]);
    const __m512i start = _mm512_set1_epi16(static_cast<short>(block.Start[lane]));
    const auto count = static_cast<uint32_t>(block.N[lane] + 1);
    __m512i j = _mm512_setr_epi64(
        0x0003'0002'0001'0000, 0x0007'0006'0005'0004, 0x000B'000A'0009'0008, 0x000F'000E'000D'000C,
        0x0013'0012'0011'0010, 0x0017'0016'0015'0014, 0x001B'001A'0019'0018, 0x001F'001E'001D'001C);
    for (uint32_t at = 0; at < count; at += 32) {
        const __mmask32 isLeft = _mm512_cmplt_epi16_mask(j, split);
        const __m512i i = _mm512_mask_blend_epi16(isLeft, _mm512_sub_epi16(n, j), j);
        const __m512i d =
            _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srai_epi16(_mm512_mullo_epi16(i, sv), 6),
                                                _mm512_set1_epi16(320)),
                             _mm512_srai_epi16(_mm512_mullo_epi16(i, su), 6));
        const __m512i texel =
            _mm512_mask_blend_epi16(isLeft, _mm512_add_epi16(right, d), _mm512_sub_epi16(left, d));
        _mm512_storeu_si512(list.Texel.data() + list.Count + at, texel);
        _mm512_storeu_si512(list.Pixel.data() + list.Count + at, _mm512_add_epi16(start, j));
        j = _mm512_add_epi16(j, _mm512_set1_epi16(32));
    }
    list.Count += count;
}

// Draws the listed pixels (one byte load per texel: the vector gathers of this processor take
// longer than the loads) and empties the list.
template <bool Add>
void DrawPixelList(PixelList& list, const uint8_t* texture, uint8_t colourOffset, uint8_t* target) {
    for (uint32_t k = 0; k < list.Count; ++k) {
        uint8_t& pixel = target[list.Pixel[k]];
        pixel = static_cast<uint8_t>((Add ? pixel : colourOffset) + texture[list.Texel[k]]);
    }
    list.Count = 0;
}

// The plain walk from both ends, for the rows that wrap past the page or read the target.
struct PlainSampler {
    template <bool Add>
    static void Sample(const TextureRow& row, const uint8_t* texture, uint8_t colourOffset,
                       uint8_t* out) {
        SampleRowFromBothEnds<Add>(row, texture, colourOffset, out);
    }
};

// Fills the rows Top..Bottom of a triangle whose edge ends are Ends, sixteen rows at a time.
template <Family F, class Fill>
TROX_AVX512_TARGET void FillRows(const EdgeEnds& ends, RowRange rows, Fill fill) {
    RowBlock block;
    for (int first = rows.Top; first <= rows.Bottom; first += 16) {
        FoldRows<F>(ends, first, block);
        const int last = std::min(rows.Bottom - first, 15);
        for (int lane = 0; lane <= last; ++lane) {
            const auto l = static_cast<size_t>(lane);
            if (block.LeftX[l] > block.RightX[l]) continue; // a row no point reached
            fill(block.LeftX[l], block.RightX[l], first + lane, block.LeftA[l], block.RightA[l]);
        }
    }
}

} // namespace

TROX_AVX512_TARGET void FlatTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                           int16_t x3, int16_t y3, uint8_t colour, Surface target) {
    EdgeEnds ends;
    AddEdge<Family::Flat>(ends, x1, y1, x2, y2, 0, 0, 0, 0);
    AddEdge<Family::Flat>(ends, x2, y2, x3, y3, 0, 0, 0, 0);
    AddEdge<Family::Flat>(ends, x3, y3, x1, y1, 0, 0, 0, 0);
    FillRows<Family::Flat>(ends, TriangleRows(y1, y2, y3),
                           [&](int32_t left, int32_t right, int32_t y, uint32_t, uint32_t)
                               TROX_AVX512_TARGET { FlatRow(left, right, y, colour, target); });
}

TROX_AVX512_TARGET void GouraudTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                              int16_t x3, int16_t y3, uint8_t colour1,
                                              uint8_t colour2, uint8_t colour3, Surface target) {
    EdgeEnds ends;
    AddEdge<Family::Gouraud>(ends, x1, y1, x2, y2, colour1, colour2, 0, 0);
    AddEdge<Family::Gouraud>(ends, x2, y2, x3, y3, colour2, colour3, 0, 0);
    AddEdge<Family::Gouraud>(ends, x3, y3, x1, y1, colour3, colour1, 0, 0);
    FillRows<Family::Gouraud>(ends, TriangleRows(y1, y2, y3),
                              [&](int32_t left, int32_t right, int32_t y, uint32_t leftColour,
                                  uint32_t rightColour) TROX_AVX512_TARGET {
                                  GouraudRow(left, right, y, static_cast<uint8_t>(leftColour),
                                             static_cast<uint8_t>(rightColour), target);
                              });
}

TROX_AVX512_TARGET bool TextureTriangleAvx512(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                              int16_t x3, int16_t y3, int16_t u1, int16_t v1,
                                              int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                                              Surface target, Surface texture, uint8_t colourOffset,
                                              bool add) {
    const auto tall = [](int16_t a, int16_t b) { return a - b > 127 || b - a > 127; };
    if (tall(y1, y2) || tall(y2, y3) || tall(y3, y1)) return false;
    EdgeEnds ends;
    AddEdge<Family::Texture>(ends, x1, y1, x2, y2, u1, u2, v1, v2);
    AddEdge<Family::Texture>(ends, x2, y2, x3, y3, u2, u3, v2, v3);
    AddEdge<Family::Texture>(ends, x3, y3, x1, y1, u3, u1, v3, v1);
    const RowRange rows = TriangleRows(y1, y2, y3);
    RowBlock block;
    TextureBlock setup;
    PixelList pixels;
    const auto draw = [&] {
        if (add) {
            DrawPixelList<true>(pixels, texture.Bytes, 0, target.Bytes);
        } else {
            DrawPixelList<false>(pixels, texture.Bytes, colourOffset, target.Bytes);
        }
    };
    for (int first = rows.Top; first <= rows.Bottom; first += 16) {
        FoldRows<Family::Texture>(ends, first, block);
        PrepareTextureBlock(block, first, texture.Bytes == target.Bytes, setup);
        const int last = std::min(rows.Bottom - first, 15);
        for (int lane = 0; lane <= last; ++lane) {
            const auto l = static_cast<size_t>(lane);
            if (block.LeftX[l] > block.RightX[l]) continue; // a row no point reached
            if ((setup.Direct >> lane & 1) != 0) {
                AppendBlockRow(setup, l, pixels);
                continue;
            }
            // A row that wraps past the page or reads the target, after the rows before it.
            draw();
            const uint32_t leftUV = block.LeftA[l], rightUV = block.RightA[l];
            const auto ul = static_cast<int16_t>(leftUV), vl = static_cast<int16_t>(leftUV >> 16);
            const auto ur = static_cast<int16_t>(rightUV), vr = static_cast<int16_t>(rightUV >> 16);
            if (add) {
                WriteTextureRow<true, PlainSampler>(block.LeftX[l], block.RightX[l], first + lane,
                                                    ul, vl, ur, vr, target, texture, 0);
            } else {
                WriteTextureRow<false, PlainSampler>(block.LeftX[l], block.RightX[l], first + lane,
                                                     ul, vl, ur, vr, target, texture, colourOffset);
            }
        }
        draw();
    }
    return true;
}

} // namespace X86

#endif
