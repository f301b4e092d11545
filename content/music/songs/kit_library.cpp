// The instrument kit library.
#include "content/music/songs/kit_library.h"

namespace content::music {

// Echo delay is three rows, passed in as seconds per row. At the 75 ms rows used from tempo 200
// that is 0.225 s. The caller can override any field of the returned struct.
ToneParams Pluck(double row) {
    return {.baseMidi = 72,
            .rate = 22050,
            .osc = {{{Wave::kTriangle, 1, 0, 1.0},
                     {Wave::kSquare, 1, 2.0, 0.4},
                     {Wave::kSine, 0, 0, 0},
                     {Wave::kSine, 0, 0, 0}}},
            .cutoffHz = 1400,
            .slope = 2,
            .attackCutoffHz = 4000,
            .filterDecaySec = 0.05,
            .attackSec = 0.002,
            .decaySec = 0.22,
            .sustain = 0,
            .loop = false,
            .lengthSec = 0.45,
            .loopSec = 0.5,
            .drive = 0,
            .tail = {.lengthSec = 0.8,
                     .roomSec = 1.0,
                     .roomMix = 0.3,
                     .roomHighCutHz = 4000,
                     .echoSec = 3 * row,
                     .echoFeedback = 0.35,
                     .echoMix = 0.4}};
}

// Echo delay is six rows, twice the pluck's. At 75 ms rows that is 0.45 s. Partial ratios and
// levels pair up by index, six of each.
BellParams Bell(double row) {
    return {.baseMidi = 72,
            .rate = 16000,
            .ratios = {1.0, 2.0, 3.0, 4.2, 5.4, 6.8},
            .levels = {1.0, 0.5, 0.3, 0.2, 0.12, 0.08},
            .decaySec = 0.8,
            .lengthSec = 1.6,
            .tail = {.lengthSec = 1.2,
                     .roomSec = 2.2,
                     .roomMix = 0.5,
                     .roomHighCutHz = 5000,
                     .echoSec = 6 * row,
                     .echoFeedback = 0.35,
                     .echoMix = 0.35}};
}

// Only the seed varies between callers. No rate is set here, unlike the cymbal and riser below, so
// the struct's default applies.
MetalParams Crash(uint32_t seed) {
    return {.baseHz = 310,
            .noiseMix = 0.4,
            .ring = 0.7,
            .lowCutHz = 3000,
            .decaySec = 0.65,
            .shimmer = 1.8,
            .lengthSec = 1.9,
            .seed = seed};
}

// Uses the crash's 310 Hz base with a lower low cut, shorter decay and length, and the reversed
// flag set.
MetalParams ReverseCymbal(uint32_t seed) {
    return {.baseHz = 310,
            .noiseMix = 0.45,
            .ring = 0.6,
            .lowCutHz = 2800,
            .decaySec = 0.45,
            .shimmer = 1.5,
            .lengthSec = 1.45,
            .rate = 16000,
            .reversed = true,
            .seed = seed};
}

// Sweeps 400 to 7000 Hz over 2.3 s, about 31 rows of 75 ms.
SweepParams Riser(uint32_t seed) {
    return {.fromHz = 400,
            .toHz = 7000,
            .lengthSec = 2.3,
            .resonance = 0.5,
            .seed = seed,
            .rate = 16000};
}

} // namespace content::music
