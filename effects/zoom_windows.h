// The zoom filter as its vector twins make it: every row copies its 80 groups from the same
// column offsets of one source row, so the groups of a Width-byte stretch of a row come from one
// Width-byte window of that row and are placed by one byte shuffle whose indices serve every row.
// The plan and the rows that must move plain groups are the same at every vector width.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "effects/group_copy.h"
#include "graphics/surface.h"

template <uint32_t Width> struct ZoomWindows {
    static constexpr uint32_t Chunks = 320 / Width;
    alignas(64) std::array<uint8_t, Width> Indices[Chunks]; // byte k of a stretch: window byte
    uint32_t Window[Chunks]; // where each stretch's window starts in the source row
    uint8_t StartX = 0;      // the source row's first column, and the first source row
    uint8_t StartY = 0;
    uint16_t Zoom = 0;
};

// The column of group K in the source row, as the plain filter forms it without wrapping.
template <uint32_t Width> uint32_t ZoomColumn(const ZoomWindows<Width>& plan, uint32_t k) {
    return (plan.StartX * 128u + k * 4u * plan.Zoom) >> 7;
}

// Plans a zoom by Zoom about (CentreX, CentreY) as the plain filter forms it. False when the
// groups of a stretch do not fit one window (a zoom too large for the shuffle).
template <uint32_t Width>
bool PlanZoomWindows(ZoomWindows<Width>& plan, uint16_t zoom, uint16_t centreX, uint16_t centreY) {
    const auto cx = static_cast<uint8_t>(centreX), cy = static_cast<uint8_t>(centreY);
    plan.Zoom = zoom;
    plan.StartX = static_cast<uint8_t>(cx - (static_cast<uint16_t>(cx * zoom) >> 7));
    plan.StartY = static_cast<uint8_t>(cy - (static_cast<uint16_t>(cy * zoom) >> 7));
    constexpr uint32_t GroupsPerChunk = Width / 4;
    for (uint32_t chunk = 0; chunk < plan.Chunks; ++chunk) {
        plan.Window[chunk] = ZoomColumn(plan, GroupsPerChunk * chunk);
        for (uint32_t i = 0; i < Width; ++i) {
            const uint32_t index =
                ZoomColumn(plan, GroupsPerChunk * chunk + i / 4) - plan.Window[chunk] + i % 4;
            if (index >= Width) return false;
            plan.Indices[chunk][i] = static_cast<uint8_t>(index);
        }
    }
    return true;
}

// Runs the zoom's 200 rows from Source to Dest (distinct Surfaces). ShuffleRow(to, from) places
// a whole row's stretches from the source row at From into the destination row at To; it is
// called only for rows whose windows stay inside the block. The other rows move plain groups:
// the plain filter's own wrapping rows with its 16-bit offsets, and the rows where only a window
// (not a group) would pass the block's end.
template <uint32_t Width, class ShuffleRow>
void ZoomRows(const ZoomWindows<Width>& plan, Surface source, Surface dest, ShuffleRow shuffleRow) {
    const uint8_t* src = source.Bytes;
    uint8_t* dst = dest.Bytes;
    const uint32_t lastWindowEnd = plan.Window[plan.Chunks - 1] + Width;
    const uint32_t lastGroupEnd = ZoomColumn(plan, 79) + 4;
    auto v = static_cast<uint16_t>(plan.StartY * 128);
    for (uint32_t y = 0; y < 200; ++y) {
        const auto rowStart = static_cast<uint16_t>((v >> 7) * 320);
        if (rowStart + lastGroupEnd > 65536) {
            auto u = static_cast<uint16_t>(plan.StartX * 128);
            for (uint32_t k = 0; k < 80; ++k) {
                CopyGroup(source, static_cast<uint16_t>(rowStart + (u >> 7)), dest,
                          static_cast<uint16_t>(y * 320 + 4 * k));
                u = static_cast<uint16_t>(u + 4 * plan.Zoom);
            }
        } else if (rowStart + lastWindowEnd > 65536) {
            for (uint32_t k = 0; k < 80; ++k)
                std::memcpy(dst + y * 320 + 4 * k, src + rowStart + ZoomColumn(plan, k), 4);
        } else {
            shuffleRow(dst + y * 320, src + rowStart);
        }
        v = static_cast<uint16_t>(v + plan.Zoom);
    }
}
