// The plain triangle fillers: edges walked into per-row span tables, rows filled between ends.
#include "engine3d/reference/reference_engine3d.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Reference {

namespace {

// The low 16 bits of a value, as a signed 16-bit number (16-bit arithmetic wraps).
constexpr int16_t Wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

// The 16-bit offset of (x, y): offsets wrap inside the Surface's 64 KiB block.
constexpr uint16_t OffsetOf(int32_t x, int32_t y) {
    return static_cast<uint16_t>(static_cast<uint32_t>(y * 320 + x));
}

// Texel (u, v): the texture's byte at v * 320 + u, modulo 65536 (the block's bytes past the
// page read 0), so any coordinates stay inside the texture's block.
inline uint8_t Texel(Surface texture, int32_t u, int32_t v) {
    return texture.Bytes[OffsetOf(u, v)];
}

// The rows recorded into the shared texture table since it was last cleared. Only edges whose
// 16-bit slopes overflow can record rows outside the triangle's Top..Bottom; these bounds let
// the triangle clear such rows too, so the shared table is empty after every triangle.
int TexRecordedTop = SpanRows;
int TexRecordedBottom = -1;

inline bool OnScreenRow(int32_t y) {
    return y >= 0 && y < SpanRows;
}

// Records a point in a row: the first point sets both ends; later ones widen the row, and a
// point equal to an end keeps the attributes already there.
inline void RecordFlat(SpanRowTable& table, int32_t x, int32_t y) {
    if (!OnScreenRow(y)) return;
    SpanRow& row = table[static_cast<size_t>(y)];
    const int16_t px = Wrap16(x);
    if (!row.Set) {
        row.Left = row.Right = px;
        row.Set = true;
    } else if (px < row.Left) {
        row.Left = px;
    } else if (px > row.Right) {
        row.Right = px;
    }
}

inline void RecordGouraud(GouraudSpanTable& table, int32_t x, int32_t y, uint8_t colour) {
    if (!OnScreenRow(y)) return;
    GouraudSpanRow& row = table[static_cast<size_t>(y)];
    const int16_t px = Wrap16(x);
    if (!row.Set) {
        row.Left = row.Right = px;
        row.LeftColour = row.RightColour = colour;
        row.Set = true;
    } else if (px < row.Left) {
        row.Left = px;
        row.LeftColour = colour;
    } else if (px > row.Right) {
        row.Right = px;
        row.RightColour = colour;
    }
}

inline void RecordTexture(int32_t x, int32_t y, int16_t u, int16_t v) {
    if (!OnScreenRow(y)) return;
    const auto index = static_cast<size_t>(y);
    SpanRow& row = SpanTable[index];
    TexSpanRow& coords = TexSpanCoords[index];
    const int16_t px = Wrap16(x);
    if (!row.Set) {
        row.Left = row.Right = px;
        coords = TexSpanRow{u, v, u, v};
        row.Set = true;
        TexRecordedTop = std::min(TexRecordedTop, static_cast<int>(y));
        TexRecordedBottom = std::max(TexRecordedBottom, static_cast<int>(y));
    } else if (px < row.Left) {
        row.Left = px;
        coords.UL = u;
        coords.VL = v;
    } else if (px > row.Right) {
        row.Right = px;
        coords.UR = u;
        coords.VR = v;
    }
}

// The rows a triangle fills: its vertex rows' range clipped to 0..199 (empty when Top > Bottom).
struct RowRange {
    int Top, Bottom;
};
RowRange TriangleRows(int16_t y1, int16_t y2, int16_t y3) {
    const int top = std::max<int>(std::min({y1, y2, y3}), 0);
    const int bottom = std::min<int>(std::max({y1, y2, y3}), SpanRows - 1);
    return {top, bottom};
}

// Stores Count bytes from Bytes at the 16-bit offset Start, wrapping inside the block; bytes
// that land at 64000 and above are dropped.
inline void StoreRow(Surface target, uint16_t start, const uint8_t* bytes, uint32_t count) {
    if (start + count <= PageBytes) {
        std::memcpy(target.Bytes + start, bytes, count);
        return;
    }
    for (uint32_t j = 0; j < count; ++j)
        PokeByte(target, static_cast<uint16_t>(start + j), bytes[j]);
}

// Fills LineBuffer[0 .. n] from both ends of a texture row; returns n (at most 319).
uint32_t SampleTextureRow(int16_t xl, int16_t xr, int16_t ul, int16_t vl, int16_t ur, int16_t vr,
                          Surface texture, uint8_t colourOffset) {
    int32_t n = std::abs(static_cast<int32_t>(xr) - xl);
    if (n == 0) n = 1;
    const int16_t su = Wrap16(Wrap16((ul - ur) * 64) / n);
    const int16_t sv = Wrap16(Wrap16((vl - vr) * 64) / n);
    // At most 320 pixels are built; the steps keep the row's full length.
    if (n > LineBufferBytes - 1) n = LineBufferBytes - 1;
    uint8_t* line = LineBuffer;
    uint16_t accU = 0, accV = 0;
    for (int32_t i = 0; i <= n / 2; ++i) {
        const int32_t ou = static_cast<int16_t>(accU) >> 6;
        const int32_t ov = static_cast<int16_t>(accV) >> 6;
        line[i] = static_cast<uint8_t>(Texel(texture, ul - ou, vl - ov) + colourOffset);
        line[n - i] = static_cast<uint8_t>(Texel(texture, ur + ou, vr + ov) + colourOffset);
        accU = static_cast<uint16_t>(accU + su);
        accV = static_cast<uint16_t>(accV + sv);
    }
    return static_cast<uint32_t>(n);
}

// Walks the three edges of a texture triangle into the shared table, fills its rows with Span
// and leaves the shared table empty again.
template <class SpanFn>
void DrawTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                         int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                         SpanFn span) {
    Reference::TextureEdge(x1, y1, x2, y2, u1, v1, u2, v2);
    Reference::TextureEdge(x2, y2, x3, y3, u2, v2, u3, v3);
    Reference::TextureEdge(x3, y3, x1, y1, u3, v3, u1, v1);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        const auto index = static_cast<size_t>(r);
        const SpanRow& row = SpanTable[index];
        // Every row between the top and bottom vertex is set whenever the edges' 16-bit
        // slopes hold; a row left unset by an overflowing slope is skipped.
        if (!row.Set) continue;
        const TexSpanRow& c = TexSpanCoords[index];
        span(row.Left, row.Right, static_cast<int16_t>(r), c.UL, c.VL, c.UR, c.VR);
    }
    const int clearTop = std::min(rows.Top, TexRecordedTop);
    const int clearBottom = std::max(rows.Bottom, TexRecordedBottom);
    for (int r = clearTop; r <= clearBottom; ++r)
        SpanTable[static_cast<size_t>(r)].Set = false;
    TexRecordedTop = SpanRows;
    TexRecordedBottom = -1;
}

} // namespace

void FlatEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, SpanRowTable& table) {
    const int32_t dx = xa - xb, dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    const int32_t sx = dx * 1024 / n, sy = dy * 1024 / n;
    // |k * sx| <= |dx| * 1024 and |k * sy| <= |dy| * 1024: no 32-bit overflow.
    for (int32_t k = 0; k <= n; ++k)
        RecordFlat(table, xa - ((k * sx) >> 10), ya - ((k * sy) >> 10));
}

void GouraudEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, uint8_t ca, uint8_t cb,
                 GouraudSpanTable& table) {
    const int32_t dx = xa - xb, dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    const int32_t sx = dx * 1024 / n, sy = dy * 1024 / n;
    const int16_t cs = Wrap16((cb - ca) * 64 / n);
    uint16_t a = static_cast<uint16_t>(ca * 64), b = static_cast<uint16_t>(cb * 64);
    for (int32_t k = 0; k <= n / 2; ++k) {
        const int32_t ox = (k * sx) >> 10, oy = (k * sy) >> 10;
        RecordGouraud(table, xa - ox, ya - oy, static_cast<uint8_t>(a >> 6));
        RecordGouraud(table, xb + ox, yb + oy, static_cast<uint8_t>(b >> 6));
        a = static_cast<uint16_t>(a + cs);
        b = static_cast<uint16_t>(b - cs);
    }
}

void TextureEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t ua, int16_t va, int16_t ub,
                 int16_t vb) {
    const int32_t dy = ya - yb;
    const int32_t n = dy == 0 ? 1 : std::abs(dy);
    // 8-bit-fraction slopes formed in 16 bits (exact while each difference is within +-127).
    const int16_t sx = Wrap16(Wrap16((xa - xb) * 256) / n);
    const int16_t sy = Wrap16(Wrap16(dy * 256) / n);
    const int16_t su = Wrap16(Wrap16((ua - ub) * 256) / n);
    const int16_t sv = Wrap16(Wrap16((va - vb) * 256) / n);
    uint16_t accX = 0, accY = 0, accU = 0, accV = 0;
    for (int32_t k = 0; k <= n / 2; ++k) {
        const int32_t ox = static_cast<int16_t>(accX) >> 8;
        const int32_t oy = static_cast<int16_t>(accY) >> 8;
        const int32_t ou = static_cast<int16_t>(accU) >> 8;
        const int32_t ov = static_cast<int16_t>(accV) >> 8;
        RecordTexture(xa - ox, Wrap16(ya - oy), Wrap16(ua - ou), Wrap16(va - ov));
        RecordTexture(xb + ox, Wrap16(yb + oy), Wrap16(ub + ou), Wrap16(vb + ov));
        accX = static_cast<uint16_t>(accX + sx);
        accY = static_cast<uint16_t>(accY + sy);
        accU = static_cast<uint16_t>(accU + su);
        accV = static_cast<uint16_t>(accV + sv);
    }
}

void FlatSpan(int16_t x1, int16_t x2, int16_t y, uint8_t colour, Surface target) {
    const uint16_t start = OffsetOf(x1, y);
    const auto count = static_cast<uint32_t>(x2 - x1 + 1);
    if (start + count <= PageBytes) {
        std::memset(target.Bytes + start, colour, count);
        return;
    }
    for (uint32_t j = 0; j < count; ++j)
        PokeByte(target, static_cast<uint16_t>(start + j), colour);
}

void GouraudSpan(int16_t xa, int16_t xb, int16_t y, uint8_t ca, uint8_t cb, Surface target) {
    if (xa >= xb) {
        std::swap(xa, xb);
        std::swap(ca, cb);
    }
    int32_t n = xb - xa;
    if (n == 0) n = 1;
    const int16_t step = Wrap16(Wrap16((cb - ca) * 256 + 256) / n);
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
    const uint32_t n = SampleTextureRow(xl, xr, ul, vl, ur, vr, texture, colourOffset);
    StoreRow(target, OffsetOf(xl, y), LineBuffer, n + 1);
}

void AddTextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur,
                    int16_t vr, Surface target, Surface texture) {
    const uint32_t n = SampleTextureRow(xl, xr, ul, vl, ur, vr, texture, 0);
    const uint16_t start = OffsetOf(xl, y);
    const uint8_t* line = LineBuffer;
    if (start + n + 1 <= PageBytes) {
        uint8_t* out = target.Bytes + start;
        for (uint32_t j = 0; j <= n; ++j)
            out[j] = static_cast<uint8_t>(out[j] + line[j]);
        return;
    }
    for (uint32_t j = 0; j <= n; ++j) {
        const auto offset = static_cast<uint16_t>(start + j);
        PokeByte(target, offset, static_cast<uint8_t>(PeekByte(target, offset) + line[j]));
    }
}

void FlatTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                  uint8_t colour, Surface target) {
    SpanRowTable table{};
    Reference::FlatEdge(x1, y1, x2, y2, table);
    Reference::FlatEdge(x2, y2, x3, y3, table);
    Reference::FlatEdge(x3, y3, x1, y1, table);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        const SpanRow& row = table[static_cast<size_t>(r)];
        if (row.Set)
            Reference::FlatSpan(row.Left, row.Right, static_cast<int16_t>(r), colour, target);
    }
}

void GouraudTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     uint8_t colour1, uint8_t colour2, uint8_t colour3, Surface target) {
    GouraudSpanTable table{};
    Reference::GouraudEdge(x1, y1, x2, y2, colour1, colour2, table);
    Reference::GouraudEdge(x2, y2, x3, y3, colour2, colour3, table);
    Reference::GouraudEdge(x3, y3, x1, y1, colour3, colour1, table);
    const RowRange rows = TriangleRows(y1, y2, y3);
    for (int r = rows.Top; r <= rows.Bottom; ++r) {
        const GouraudSpanRow& row = table[static_cast<size_t>(r)];
        if (row.Set)
            Reference::GouraudSpan(row.Left, row.Right, static_cast<int16_t>(r), row.LeftColour,
                                   row.RightColour, target);
    }
}

void TextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                     Surface target, Surface texture, uint8_t colourOffset) {
    DrawTextureTriangle(
        x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3,
        [&](int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr) {
            Reference::TextureSpan(xl, xr, y, ul, vl, ur, vr, target, texture, colourOffset);
        });
}

void AddTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                        int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                        Surface target, Surface texture) {
    DrawTextureTriangle(
        x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3,
        [&](int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr) {
            Reference::AddTextureSpan(xl, xr, y, ul, vl, ur, vr, target, texture);
        });
}

} // namespace Reference
