// Start times of order positions and rows, as the players step a module without jumps.
#pragma once

#include "content/music/s3m_writer.h"

namespace content::music {

inline constexpr int kMixRate = 44100;

// Seconds a row lasts at this speed and tempo (whole samples a tick, as the players count).
inline constexpr double SecondsPerRow(int speed, int tempo) {
    return static_cast<double>(speed * (kMixRate * 5 / 2 / tempo)) / kMixRate;
}

// Samples (at kMixRate) from the start of the module to the start of row `row` of order
// position `position`, following the speed (A) and tempo (T) commands met on the way; one
// tick lasts floor(rate x 2.5 / tempo) samples. Position may equal the order count (the end).
long long RowStartSamples(const Module& module, int position, int row = 0);

// Seconds to the start of (position, row).
double RowStartSeconds(const Module& module, int position, int row = 0);

// Seconds from the start of the module to the end of its order list.
double ModuleSeconds(const Module& module);

} // namespace content::music
