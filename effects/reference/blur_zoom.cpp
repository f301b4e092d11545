// The plain blur and zoom filters.
#include "effects/reference/reference_effects.h"

#include <array>
#include <cstring>

#include "effects/group_copy.h"

namespace Reference {

namespace {
// What the row above the page reads as.
constexpr std::array<uint8_t, 320> ZeroRow{};
// The block's bytes from 64000 on are 0: the row below the last one reads 0 from there.
static_assert(SegmentBytes - PageBytes >= 321);
} // namespace

void BlurPage(Surface target) {
    uint8_t* page = target.Bytes;
    std::array<uint32_t, 320> sums;
    uint32_t w = page[0];
    for (int y = 0; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        // The new row above (already replaced), the old right neighbour (the first pixel of the
        // next row for column 319) and the old row below, summed before the row changes. Below
        // the last row lies the block's zero tail.
        const uint8_t* above = y > 0 ? row - 320 : ZeroRow.data();
        const uint8_t* right = row + 1;
        const uint8_t* below = row + 320;
        for (int x = 0; x < 320; ++x)
            sums[static_cast<size_t>(x)] = static_cast<uint32_t>(above[x] + right[x] + below[x]);

        // The running value w = (w + s) div 4, eight pixels per step: nesting the divisions
        // gives w(k) = (w + s1 + 4 s2 + ... + 4^(k-1) sk) div 4^k, so each output depends on
        // the value before the group through one addition (the sums stay below 2^25).
        int x = y == 0 ? 1 : 0;
        for (; x < 8; ++x) {
            w = (w + sums[static_cast<size_t>(x)]) >> 2;
            row[x] = static_cast<uint8_t>(w);
        }
        for (; x < 320; x += 8) {
            const uint32_t* s = sums.data() + x;
            const uint32_t p1 = s[0];
            const uint32_t p2 = p1 + (s[1] << 2);
            const uint32_t p3 = p2 + (s[2] << 4);
            const uint32_t p4 = p3 + (s[3] << 6);
            const uint32_t p5 = p4 + (s[4] << 8);
            const uint32_t p6 = p5 + (s[5] << 10);
            const uint32_t p7 = p6 + (s[6] << 12);
            const uint32_t p8 = p7 + (s[7] << 14);
            row[x] = static_cast<uint8_t>((w + p1) >> 2);
            row[x + 1] = static_cast<uint8_t>((w + p2) >> 4);
            row[x + 2] = static_cast<uint8_t>((w + p3) >> 6);
            row[x + 3] = static_cast<uint8_t>((w + p4) >> 8);
            row[x + 4] = static_cast<uint8_t>((w + p5) >> 10);
            row[x + 5] = static_cast<uint8_t>((w + p6) >> 12);
            row[x + 6] = static_cast<uint8_t>((w + p7) >> 14);
            w = (w + p8) >> 16;
            row[x + 7] = static_cast<uint8_t>(w);
        }
    }
}

namespace {

// One pass of the diagonal blur over the offsets of one parity (1 odd, 0 even) from row 1 on.
// A pass reads only the other parity, so a row can be computed whole into a scratch row and
// merged back at its own parity; the result is the same as going offset by offset.
template <unsigned Parity> void DiagonalPass(uint8_t* page) {
    auto average = [page](unsigned o) {
        return static_cast<uint8_t>(
            (page[o - 321] + page[o + 319] + page[o - 319] + page[o + 321]) >> 2);
    };
    // Row 1 from offset 321 (odd) or 322 (even): its column 0 is never written.
    for (unsigned o = Parity == 1 ? 321 : 322; o < 640; o += 2)
        page[o] = average(o);

    static constexpr auto Mask = [] {
        std::array<uint8_t, 320> mask{};
        for (unsigned x = 0; x < 320; ++x)
            mask[x] = x % 2 == Parity ? 0xFF : 0x00;
        return mask;
    }();
    std::array<uint8_t, 320> scratch;
    // Rows 2..199; reads below the last row land in the block's zero tail.
    for (unsigned y = 2; y < 200; ++y) {
        uint8_t* row = page + y * 320;
        const uint8_t* upLeft = row - 321;   // o - 321; o - 319 is upLeft[x + 2]
        const uint8_t* downLeft = row + 319; // o + 319; o + 321 is downLeft[x + 2]
        for (unsigned x = 0; x < 320; ++x)
            scratch[x] = static_cast<uint8_t>(
                (upLeft[x] + downLeft[x] + upLeft[x + 2] + downLeft[x + 2]) >> 2);
        for (unsigned x = 0; x < 320; ++x)
            row[x] = static_cast<uint8_t>((scratch[x] & Mask[x]) | (row[x] & ~Mask[x]));
    }
}

} // namespace

void DiagonalBlurPage(Surface target) {
    DiagonalPass<1>(target.Bytes);
    DiagonalPass<0>(target.Bytes);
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
        // Without a 16-bit wrap of U or of the source offset the row is plain group moves.
        const uint32_t lastGroup = rowStart + ((sx * 128u + 79u * 4u * zoom) >> 7) + 3u;
        if (lastGroup < SegmentBytes && src.Bytes != dst.Bytes) {
            const uint8_t* from = src.Bytes + rowStart;
            uint8_t* to = dst.Bytes + out;
            uint32_t wide = sx * 128u;
            for (unsigned k = 0; k < 80; ++k, wide += groupStep)
                std::memcpy(to + 4 * k, from + (wide >> 7), 4);
        } else {
            for (unsigned k = 0; k < 80; ++k) {
                CopyGroup(src, static_cast<uint16_t>(rowStart + (u >> 7)), dst,
                          static_cast<uint16_t>(out + 4 * k));
                u = static_cast<uint16_t>(u + groupStep);
            }
        }
        v = static_cast<uint16_t>(v + zoom);
    }
}

} // namespace Reference
