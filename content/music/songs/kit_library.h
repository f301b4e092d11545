// The instrument kit library: the sounds the three compositions share, each with the settings
// every song plays it with; a song's kit takes them and changes only what makes it its own.
#pragma once

#include <cstdint>

#include "content/music/synth.h"

namespace content::music {

// The plucked arpeggio: a triangle with a square an octave up, a bright attack filtered down
// fast, a short unlooped decay into a room and an echo three rows (Row seconds each) later.
ToneParams Pluck(double row);
// The bell: six inharmonic partials in a wide room, with an echo six rows later.
BellParams Bell(double row);
// The crash cymbal: a long wash of ring-modulated metal and noise.
MetalParams Crash(uint32_t seed);
// A cymbal played backwards: a swell into the hit that follows it.
MetalParams ReverseCymbal(uint32_t seed);
// Resonant noise swept up over two bars or so, into a new section.
SweepParams Riser(uint32_t seed);

} // namespace content::music
