// The four triangle fillers: edges walked into per-row span tables, rows filled between ends.
// With AVX-512 the triangles are filled by the kernels of x86/triangles_x86.cpp, which find
// each row's ends from the row itself; otherwise the edges are walked into tables of the
// triangles' own, which stay empty between triangles so that a triangle prepares only the rows
// it uses. The divisions by an edge's or a row's length are multiplications
// (exact_division.h).
#include "engine3d/triangles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/simd_level.h"
#include "engine3d/exact_division.h"
#include "engine3d/raster_rows.h"
#include "engine3d/reference/reference_engine3d.h"
#include "engine3d/x86/texture_row_x86.h"
#include "engine3d/x86/triangles_x86.h"

SpanRowTable SpanTable{};
std::array<TexSpanRow, SpanRows> TexSpanCoords{};

using namespace Raster;

namespace {

#if TROX_X86_KERNELS
// Rows at least this long form their texel offsets in vector lanes.
constexpr int32_t VectorRow = 16;

template <bool Add>
void SampleRowInLanes(const TextureRow& row, const uint8_t* texture, uint8_t colourOffset,
                      uint8_t* out) {
    alignas(64) std::array<uint16_t, LineBufferBytes + 32> offsets;
    const X86::TextureRowJob job{row.N, static_cast<uint16_t>(row.LeftBase),
                                 static_cast<uint16_t>(row.RightBase), static_cast<int16_t>(row.Su),
                                 static_cast<int16_t>(row.Sv)};
    if (ActiveSimdLevel() == SimdLevel::Avx512) {
        X86::TextureRowOffsetsAvx512(job, offsets.data());
    } else {
        X86::TextureRowOffsetsSse2(job, offsets.data());
    }
    const auto apply = [&](int32_t j) {
        const uint8_t texel = texture[offsets[static_cast<size_t>(j)]];
        out[j] = static_cast<uint8_t>((Add ? out[j] : colourOffset) + texel);
    };
    int32_t j = 0;
    for (; j + 4 <= row.N + 1; j += 4) {
        apply(j);
        apply(j + 1);
        apply(j + 2);
        apply(j + 3);
    }
    for (; j <= row.N; ++j)
        apply(j);
}
#endif

// Samples a texture row in vector lanes where the processor has them, otherwise from both ends.
struct RowSampler {
    template <bool Add>
    static void Sample(const TextureRow& row, const uint8_t* texture, uint8_t colourOffset,
                       uint8_t* out) {
#if TROX_X86_KERNELS
        if (row.N >= VectorRow && ActiveSimdLevel() != SimdLevel::Plain)
            return SampleRowInLanes<Add>(row, texture, colourOffset, out);
#endif
        SampleRowFromBothEnds<Add>(row, texture, colourOffset, out);
    }
};

template <bool Add>
void TextureRowSpan(int32_t xl, int32_t xr, int32_t y, int16_t ul, int16_t vl, int16_t ur,
                    int16_t vr, Surface target, Surface texture, uint8_t colourOffset) {
    WriteTextureRow<Add, RowSampler>(xl, xr, y, ul, vl, ur, vr, target, texture, colourOffset);
}

// dy * 1024 / |dy| (0 for a level edge).
int32_t RowStep(int32_t dy) {
    return dy > 0 ? 1024 : (dy < 0 ? -1024 : 0);
}

// The edge walks of the triangles, recording each point through Record into the triangles'
// own table (below).

template <class Record>
void WalkFlatEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, Record&& record) {
    const int32_t dx = xa - xb, dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    const int32_t sx = TruncDiv(dx * 1024, DivisorOf(static_cast<uint32_t>(n))), sy = RowStep(dy);
    // |k * sx| <= |dx| * 1024 and |k * sy| <= |dy| * 1024: no 32-bit overflow.
    for (int32_t k = 0; k <= n; ++k)
        record(xa - ((k * sx) >> 10), ya - ((k * sy) >> 10));
}

template <class Record>
void WalkGouraudEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, uint8_t ca, uint8_t cb,
                     Record&& record) {
    const int32_t dx = xa - xb, dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    const Divisor length = DivisorOf(static_cast<uint32_t>(n));
    const int32_t sx = TruncDiv(dx * 1024, length), sy = RowStep(dy);
    const int16_t cs = Wrap16(TruncDiv((cb - ca) * 64, length));
    uint16_t a = static_cast<uint16_t>(ca * 64), b = static_cast<uint16_t>(cb * 64);
    for (int32_t k = 0; k <= n / 2; ++k) {
        const int32_t ox = (k * sx) >> 10, oy = (k * sy) >> 10;
        record(xa - ox, ya - oy, static_cast<uint8_t>(a >> 6));
        record(xb + ox, yb + oy, static_cast<uint8_t>(b >> 6));
        a = static_cast<uint16_t>(a + cs);
        b = static_cast<uint16_t>(b - cs);
    }
}

// Returns whether every point fell on a row between the two ends, as it does when the 16-bit
// row step holds (|Ya - Yb| <= 127).
template <class Record>
bool WalkTextureEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t ua, int16_t va,
                     int16_t ub, int16_t vb, Record&& record) {
    const int32_t dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    // 8-bit-fraction slopes formed in 16 bits (exact while each difference is within +-127).
    const Divisor length = DivisorOf(static_cast<uint32_t>(n));
    const int16_t sx = Wrap16(TruncDiv16(Wrap16((xa - xb) * 256), length));
    const int16_t sy = Wrap16(TruncDiv16(Wrap16(dy * 256), length));
    const int16_t su = Wrap16(TruncDiv16(Wrap16((ua - ub) * 256), length));
    const int16_t sv = Wrap16(TruncDiv16(Wrap16((va - vb) * 256), length));
    uint16_t accX = 0, accY = 0, accU = 0, accV = 0;
    for (int32_t k = 0; k <= n / 2; ++k) {
        const int32_t ox = static_cast<int16_t>(accX) >> 8;
        const int32_t oy = static_cast<int16_t>(accY) >> 8;
        const int32_t ou = static_cast<int16_t>(accU) >> 8;
        const int32_t ov = static_cast<int16_t>(accV) >> 8;
        record(xa - ox, Wrap16(ya - oy), Wrap16(ua - ou), Wrap16(va - ov));
        record(xb + ox, Wrap16(yb + oy), Wrap16(ub + ou), Wrap16(vb + ov));
        accX = static_cast<uint16_t>(accX + sx);
        accY = static_cast<uint16_t>(accY + sy);
        accU = static_cast<uint16_t>(accU + su);
        accV = static_cast<uint16_t>(accV + sv);
    }
    return n <= 127;
}

// The triangles' own table. A row's ends hold the column in the high and the point's
// attributes (colour, or texture position) in the low 32 bits, and start at the widest
// impossible values, so the first point recorded sets both ends and later points widen them:
// the shared tables' rule (an end moves only for a strictly smaller or larger column, so the
// first point at a column keeps its attributes) without a test of whether the row is set, and
// with two selections in place of branches. Every triangle leaves the table empty again.
struct RowEnds {
    int64_t Left = INT64_MAX, Right = INT64_MIN;
};
std::array<RowEnds, SpanRows> Rows;

inline void Widen(int32_t x, int32_t y, uint32_t attributes) {
    if (!OnScreenRow(y)) return;
    RowEnds& row = Rows[static_cast<size_t>(y)];
    const int64_t column =
        static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(Wrap16(x))) << 32);
    const int64_t point = column | attributes;
    const int64_t left = row.Left, right = row.Right;
    row.Left = (column | 0xFFFF'FFFF) < left ? point : left;
    row.Right = column > right ? point : right;
}

inline bool RowSet(const RowEnds& row) {
    return row.Left <= row.Right;
}
inline int16_t EndColumn(int64_t end) {
    return static_cast<int16_t>(end >> 32);
}
inline uint32_t EndAttributes(int64_t end) {
    return static_cast<uint32_t>(static_cast<uint64_t>(end));
}

void ClearRows(int top, int bottom) {
    for (int r = top; r <= bottom; ++r)
        Rows[static_cast<size_t>(r)] = RowEnds{};
}

// Walks the three edges of a texture triangle into TextureRows, fills its rows with Span and
// leaves the table empty again.
template <class SpanFn>
void DrawTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                         int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                         SpanFn span) {
    // Texture positions packed as u in the low and v in the high 16 bits.
    const auto record = [](int32_t x, int32_t y, int16_t u, int16_t v) {
        Widen(x, y,
              static_cast<uint16_t>(u) | static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16);
    };
    bool withinEnds = WalkTextureEdge(x1, y1, x2, y2, u1, v1, u2, v2, record);
    withinEnds &= WalkTextureEdge(x2, y2, x3, y3, u2, v2, u3, v3, record);
    withinEnds &= WalkTextureEdge(x3, y3, x1, y1, u3, v3, u1, v1, record);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        const RowEnds& row = Rows[static_cast<size_t>(r)];
        // Every row between the top and bottom vertex is set whenever the edges' 16-bit
        // slopes hold; a row left unset by an overflowing slope is skipped.
        if (!RowSet(row)) continue;
        const uint32_t left = EndAttributes(row.Left), right = EndAttributes(row.Right);
        span(EndColumn(row.Left), EndColumn(row.Right), r, static_cast<int16_t>(left),
             static_cast<int16_t>(left >> 16), static_cast<int16_t>(right),
             static_cast<int16_t>(right >> 16));
    }
    // An overflowing slope may have recorded rows outside Top..Bottom.
    if (withinEnds) {
        ClearRows(rows.Top, rows.Bottom);
    } else {
        ClearRows(0, SpanRows - 1);
    }
}

} // namespace

// The edge operations on their own record into the tables they are given, point by point,
// as the plain walks do; the triangles no longer use them.
void FlatEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, SpanRowTable& table) {
    Reference::FlatEdge(xa, ya, xb, yb, table);
}

void GouraudEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, uint8_t ca, uint8_t cb,
                 GouraudSpanTable& table) {
    Reference::GouraudEdge(xa, ya, xb, yb, ca, cb, table);
}

void TextureEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t ua, int16_t va, int16_t ub,
                 int16_t vb) {
    Reference::TextureEdge(xa, ya, xb, yb, ua, va, ub, vb);
}

void FlatSpan(int16_t x1, int16_t x2, int16_t y, uint8_t colour, Surface target) {
    Reference::FlatSpan(x1, x2, y, colour, target);
}

void GouraudSpan(int16_t xa, int16_t xb, int16_t y, uint8_t ca, uint8_t cb, Surface target) {
    if (xa >= xb) {
        std::swap(xa, xb);
        std::swap(ca, cb);
    }
    int32_t n = xb - xa;
    if (n == 0) n = 1;
    const int16_t step =
        Wrap16(TruncDiv16(Wrap16((cb - ca) * 256 + 256), DivisorOf(static_cast<uint32_t>(n))));
    uint16_t acc = static_cast<uint16_t>(ca << 8);
    const uint16_t start = OffsetOf(xa, y);
    const auto count = static_cast<uint32_t>(n + 1);
    if (start + count <= PageBytes) {
        // The accumulator after j steps, computed directly so the row fills in parallel.
        uint8_t* out = target.Bytes + start;
        for (uint32_t j = 0; j < count; ++j)
            out[j] = static_cast<uint8_t>(
                static_cast<uint16_t>(acc +
                                      j * static_cast<uint32_t>(static_cast<uint16_t>(step))) >>
                8);
        return;
    }
    for (uint32_t j = 0; j < count; ++j) {
        PokeByte(target, static_cast<uint16_t>(start + j), static_cast<uint8_t>(acc >> 8));
        acc = static_cast<uint16_t>(acc + step);
    }
}

void TextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr,
                 Surface target, Surface texture, uint8_t colourOffset) {
    TextureRowSpan<false>(xl, xr, y, ul, vl, ur, vr, target, texture, colourOffset);
}

void AddTextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur,
                    int16_t vr, Surface target, Surface texture) {
    TextureRowSpan<true>(xl, xr, y, ul, vl, ur, vr, target, texture, 0);
}

void FlatTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                  uint8_t colour, Surface target) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512)
        return X86::FlatTriangleAvx512(x1, y1, x2, y2, x3, y3, colour, target);
#endif
    // The edges record only rows between the top and bottom vertex (their row steps are whole
    // rows), which the fill clears as it goes.
    const auto record = [](int32_t x, int32_t y) { Widen(x, y, 0); };
    WalkFlatEdge(x1, y1, x2, y2, record);
    WalkFlatEdge(x2, y2, x3, y3, record);
    WalkFlatEdge(x3, y3, x1, y1, record);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        RowEnds& row = Rows[static_cast<size_t>(r)];
        if (RowSet(row))
            FlatSpan(EndColumn(row.Left), EndColumn(row.Right), static_cast<int16_t>(r), colour,
                     target);
        row = RowEnds{};
    }
}

void GouraudTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     uint8_t colour1, uint8_t colour2, uint8_t colour3, Surface target) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512)
        return X86::GouraudTriangleAvx512(x1, y1, x2, y2, x3, y3, colour1, colour2, colour3,
                                          target);
#endif
    const auto record = [](int32_t x, int32_t y, uint8_t colour) { Widen(x, y, colour); };
    WalkGouraudEdge(x1, y1, x2, y2, colour1, colour2, record);
    WalkGouraudEdge(x2, y2, x3, y3, colour2, colour3, record);
    WalkGouraudEdge(x3, y3, x1, y1, colour3, colour1, record);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        RowEnds& row = Rows[static_cast<size_t>(r)];
        if (RowSet(row))
            GouraudSpan(EndColumn(row.Left), EndColumn(row.Right), static_cast<int16_t>(r),
                        static_cast<uint8_t>(EndAttributes(row.Left)),
                        static_cast<uint8_t>(EndAttributes(row.Right)), target);
        row = RowEnds{};
    }
}

void TextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                     Surface target, Surface texture, uint8_t colourOffset) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512 &&
        X86::TextureTriangleAvx512(x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3, target, texture,
                                   colourOffset, false))
        return;
#endif
    DrawTextureTriangle(
        x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3,
        [&](int32_t xl, int32_t xr, int32_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr) {
            TextureRowSpan<false>(xl, xr, y, ul, vl, ur, vr, target, texture, colourOffset);
        });
}

void AddTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                        int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                        Surface target, Surface texture) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Avx512 &&
        X86::TextureTriangleAvx512(x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3, target, texture,
                                   0, true))
        return;
#endif
    DrawTextureTriangle(
        x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3,
        [&](int32_t xl, int32_t xr, int32_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr) {
            TextureRowSpan<true>(xl, xr, y, ul, vl, ur, vr, target, texture, 0);
        });
}
