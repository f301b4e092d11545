// Four-byte moves between Surfaces at 16-bit offsets, as the page effects make them.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/surface.h"

// Copies the 4 bytes at Source offset From to Dest offset To. Offsets wrap inside the 64 KiB
// blocks (a move that starts at 65533..65535 continues at offset 0), and bytes that land at
// 64000 and above are dropped, so no move leaves its Surfaces. The bytes are read before any
// is written, so Source and Dest may be the same Surface.
inline void CopyGroup(Surface source, uint16_t from, Surface dest, uint16_t to) {
    uint8_t group[4];
    if (from <= SegmentBytes - 4) {
        std::memcpy(group, source.Bytes + from, 4);
    } else {
        for (unsigned j = 0; j < 4; ++j)
            group[j] = PeekByte(source, static_cast<uint16_t>(from + j));
    }
    if (to <= PageBytes - 4) {
        std::memcpy(dest.Bytes + to, group, 4);
    } else {
        for (unsigned j = 0; j < 4; ++j)
            PokeByte(dest, static_cast<uint16_t>(to + j), group[j]);
    }
}

// Copies Count groups of 4 bytes one after another (Source offset From to Dest offset To, both
// advancing by 4), with the same results as Count CopyGroup calls in order.
inline void CopyGroups(Surface source, uint16_t from, Surface dest, uint16_t to, int count) {
    if (count <= 0) return;
    const uint32_t bytes = 4u * static_cast<uint32_t>(count);
    // Distinct Surfaces and no wrap: one block move.
    if (source.Bytes != dest.Bytes && from + bytes <= SegmentBytes && to + bytes <= PageBytes) {
        std::memcpy(dest.Bytes + to, source.Bytes + from, bytes);
        return;
    }
    for (int k = 0; k < count; ++k)
        CopyGroup(source, static_cast<uint16_t>(from + 4 * k), dest,
                  static_cast<uint16_t>(to + 4 * k));
}
