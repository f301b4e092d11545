// Blur and zoom filters over whole Pages.
#include "effects/blur_zoom.h"

#include <array>

#include "effects/group_copy.h"

namespace {
// What the rows above the page and below it read as.
constexpr std::array<uint8_t, 320> ZeroRow{};
} // namespace

void BlurPage(Surface target) {
    uint8_t* page = target.Bytes;
    std::array<uint32_t, 320> sums;
    uint32_t w = page[0];
    for (int y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        // The new row above (already replaced), the old right neighbour (the first pixel of
        // the next row for column 319) and the old row below, summed before the row changes.
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        const uint8_t* below = y < 199 ? row + 320 : ZeroRow.data();
        for (int x = 0; x < 319; ++x)
            sums[x] = above[x] + row[x + 1] + below[x];
        sums[319] = above[319] + below[0] + below[319];

        // The running value w = (w + s) div 4, four pixels per step: nesting the divisions
        // gives w(k) = (w + s1 + 4 s2 + ... + 4^(k-1) sk) div 4^k, so the four outputs
        // depend on the value before them only through one addition each.
        int x = y == 0 ? 1 : 0;
        for (; x + 4 <= 320; x += 4) {
            const uint32_t p1 = sums[x];
            const uint32_t p2 = p1 + 4 * sums[x + 1];
            const uint32_t p3 = p2 + 16 * sums[x + 2];
            const uint32_t p4 = p3 + 64 * sums[x + 3];
            row[x] = static_cast<uint8_t>((w + p1) >> 2);
            row[x + 1] = static_cast<uint8_t>((w + p2) >> 4);
            row[x + 2] = static_cast<uint8_t>((w + p3) >> 6);
            w = (w + p4) >> 8;
            row[x + 3] = static_cast<uint8_t>(w);
        }
        for (; x < 320; ++x) {
            w = (w + sums[x]) >> 2;
            row[x] = static_cast<uint8_t>(w);
        }
    }
}

void DiagonalBlurPage(Surface target) {
    uint8_t* page = target.Bytes;
    // Each pass reads only the other parity, so its order does not matter. Reads past offset
    // 63999 land in the block's zero tail.
    auto pass = [page](unsigned first, unsigned last) {
        for (unsigned o = first; o <= last; o += 2)
            page[o] = static_cast<uint8_t>(
                (page[o - 321] + page[o + 319] + page[o - 319] + page[o + 321]) >> 2);
    };
    pass(321, PageBytes - 1);
    pass(322, PageBytes - 2);
}

void ZoomPage(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY) {
    const auto cx = static_cast<uint8_t>(centreX), cy = static_cast<uint8_t>(centreY);
    const auto sx = static_cast<uint8_t>(cx - (static_cast<uint16_t>(cx * zoom) >> 7));
    const auto sy = static_cast<uint8_t>(cy - (static_cast<uint16_t>(cy * zoom) >> 7));
    const auto groupStep = static_cast<uint16_t>(4 * zoom);
    auto v = static_cast<uint16_t>(sy * 128);
    for (unsigned y = 0; y < 200; ++y) {
        auto u = static_cast<uint16_t>(sx * 128);
        const auto rowStart = static_cast<uint16_t>((v >> 7) * 320);
        const auto out = static_cast<uint16_t>(y * 320);
        for (unsigned k = 0; k < 80; ++k) {
            CopyGroup(src, static_cast<uint16_t>(rowStart + (u >> 7)), dst,
                      static_cast<uint16_t>(out + 4 * k));
            u = static_cast<uint16_t>(u + groupStep);
        }
        v = static_cast<uint16_t>(v + zoom);
    }
}
