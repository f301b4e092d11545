// The plain rotozoom family and quadrant mirror.
#include "effects/reference/reference_effects.h"

#include "effects/rotozoom.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/tables.h"

namespace Reference {

namespace {

enum class Member { RotoZoom, WavyRotoZoom, WavyRotoQuadrant, RotoMaskAdd };

constexpr int TileSize = 128;

// Texture advance per destination pixel, 8.8 fixed point, 16-bit.
struct StepVector {
    uint16_t Du, Dv;
};

StepVector StepFor(int16_t angle, double scale) {
    const int a = static_cast<uint16_t>(angle) % AngleSteps;
    return {static_cast<uint16_t>(RoundHalfAway(CosTable[a] * scale)),
            static_cast<uint16_t>(RoundHalfAway(SinTable[a] * scale))};
}

// The product of two 16-bit values, modulo 65536.
constexpr uint16_t Mul16(int32_t a, uint32_t b) {
    return static_cast<uint16_t>(static_cast<uint32_t>(a) * b);
}

template <Member M>
void RotoPass(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
              int16_t centreY, int16_t phase) {
    constexpr bool wave = M == Member::WavyRotoZoom || M == Member::WavyRotoQuadrant;
    constexpr uint16_t origin = wave ? WavyRotoTileOrigin : RotoTileOrigin;
    constexpr int rows = M == Member::WavyRotoQuadrant ? 100 : 200;
    // The n-th step of a row lands on column n - 1 (plain members) or n (wave members).
    constexpr int firstColumn = wave ? 1 : 0;
    constexpr int steps = M == Member::WavyRotoQuadrant ? 159 : (wave ? 319 : 320);

    // The tile, gathered into one 16 KiB block so a texel is one masked index. Its rows lie
    // between offsets origin and 127 * 320 + 127 + origin, inside the page.
    std::array<uint8_t, TileSize * TileSize> tile;
    for (int v = 0; v < TileSize; ++v)
        std::memcpy(tile.data() + v * TileSize, src.Bytes + v * 320 + origin, TileSize);

    const StepVector step = StepFor(angle, scale);
    const uint16_t du = step.Du, dv = step.Dv;
    uint16_t accU = Mul16(-centreY - 1, du), accV = Mul16(-centreY - 1, dv);
    const uint16_t rowX = Mul16(-centreX, du), rowY = Mul16(-centreX, dv);

    for (int r = 0; r < rows; ++r) {
        accU = static_cast<uint16_t>(accU + du);
        accV = static_cast<uint16_t>(accV + dv);
        auto x = static_cast<uint16_t>(rowX - accV);
        auto y = static_cast<uint16_t>(rowY + accU);
        if constexpr (wave) {
            const auto phaseBits = static_cast<uint16_t>(phase);
            const int sinIndex = static_cast<uint16_t>(2 * r + phaseBits) % AngleSteps;
            const int cosIndex = static_cast<uint16_t>(4 * phaseBits + r) % AngleSteps;
            x = static_cast<uint16_t>(x + Mul16(SinTable[sinIndex], 64));
            y = static_cast<uint16_t>(y + Mul16(CosTable[cosIndex], 128));
        }
        uint8_t* out = dst.Bytes + r * 320 + firstColumn;
        // X in bits 0..15 and Y in bits 32..47 of one register, stepped by one addition. The
        // carries out of X pile up in bits 16..31 (at most 320 per row) and never reach Y.
        uint64_t xy = x | static_cast<uint64_t>(y) << 32;
        const uint64_t stepXY = du | static_cast<uint64_t>(dv) << 32;
        for (int n = 0; n < steps; ++n) {
            xy += stepXY;
            const uint8_t t = tile[static_cast<size_t>((xy >> 33 & 0x3F80) | (xy >> 8 & 0x7F))];
            // The write rules, without branches (the texels of a picture vary too much for a
            // branch to guess well).
            if constexpr (M == Member::RotoZoom) {
                const uint8_t old = out[n];
                out[n] = static_cast<uint8_t>(t - 1) < 127 ? t : old; // t in 1..127
            } else if constexpr (M == Member::WavyRotoZoom) {
                const uint8_t old = out[n];
                out[n] = static_cast<uint8_t>(t - 12) < 116 ? t : old; // t in 12..127
            } else if constexpr (M == Member::WavyRotoQuadrant) {
                out[n] = t;
            } else {
                out[n] = static_cast<uint8_t>(out[n] + (t == 128 ? 128 : 0));
            }
        }
    }
}

} // namespace

void RotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
              int16_t centreY) {
    RotoPass<Member::RotoZoom>(src, dst, angle, scale, centreX, centreY, 0);
}

void WavyRotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                  int16_t centreY, int16_t phase) {
    RotoPass<Member::WavyRotoZoom>(src, dst, angle, scale, centreX, centreY, phase);
}

void WavyRotoQuadrant(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                      int16_t centreY, int16_t phase) {
    RotoPass<Member::WavyRotoQuadrant>(src, dst, angle, scale, centreX, centreY, phase);
}

void RotoMaskAdd(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                 int16_t centreY) {
    RotoPass<Member::RotoMaskAdd>(src, dst, angle, scale, centreX, centreY, 0);
}

void MirrorQuadrants(Surface target) {
    uint8_t* page = target.Bytes;
    // The top half left to right: pixel (319 - x, y) = pixel (x, y) for x in 0..159.
    for (int y = 99; y >= 0; --y) {
        uint8_t* row = page + y * 320;
        std::reverse_copy(row, row + 160, row + 160);
    }
    // The top half turned by 180 degrees into the bottom half: byte 63999 - k = byte k.
    std::reverse_copy(page, page + 32000, page + 32000);
}

} // namespace Reference
