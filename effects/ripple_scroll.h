// Page-to-page copies in groups of four pixels: the water ripple and the two-page scroller.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Copies rows 10..189 of Src into Dst, every row pushed sideways by a sine of row and Phase
// and every four-pixel group read from a place pushed by a faster sine of group and Phase
// (offsets -8..8 pixels). Dst bytes not written keep their contents.
void RippleCopy(uint16_t phase, Surface src, Surface dst);

// Copies the 320-pixel window at strip position Scroll of the 640-pixel strip held in Page1
// (positions 1..319) and Page2 (320..639) into rows 18..177 of Dst, in groups of four pixels;
// groups outside the strip copy nothing and Dst bytes not written keep their contents.
void ScrollPair(Surface dst, int16_t scroll);
