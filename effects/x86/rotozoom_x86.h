// The x86-64 kernels of the rotozoom family and the quadrant mirror. Each gives exactly the
// bytes of the plain effect; the public effects choose among them.
#pragma once

#include <cstdint>

namespace X86 {

// How a texel t reaches its destination pixel.
enum class RotoWrite {
    Opaque1,  // stored when t is 1..127
    Opaque12, // stored when t is 12..127
    Always,   // always stored
    MaskAdd,  // t = 128 adds 128 to the pixel; other texels change nothing
};

// One pass of a rotozoom member, its per-call work done: Rows destination rows, each Steps
// pixels from column FirstColumn, where step n (1-based) of row r samples the texel at
// ((StartY[r] + n * Dv) >> 8 & 127, (StartX[r] + n * Du) >> 8 & 127) of the 128 x 128 Tile
// (16-bit coordinates, wrapping).
struct RotoRows {
    const uint8_t* Tile;
    const uint16_t* StartX;
    const uint16_t* StartY;
    uint16_t Du, Dv;
    int Rows, FirstColumn, Steps;
    uint8_t* Dst;
};

void RotoRowsSse2(const RotoRows& job, RotoWrite write);
void RotoRowsAvx512(const RotoRows& job, RotoWrite write);

void MirrorQuadrantsSse2(uint8_t* page);
void MirrorQuadrantsAvx512(uint8_t* page);

} // namespace X86
