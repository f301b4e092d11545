// The whole-page filters of the feedback effects: two blurs and the zoom.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// One in-place pass in increasing offset order: each pixel from offset 1 on becomes
// (new left + new above + old right + old below) div 4. Neighbours outside the page read 0;
// offset 0 is not changed.
void BlurPage(Surface target);

// Each pixel from offset 321 on becomes the average (div 4) of its four diagonal neighbours:
// first the odd offsets from the even ones, then the even offsets from the new odd ones.
// Neighbours past the page read 0; row 0 and the first pixel of row 1 are not changed.
void DiagonalBlurPage(Surface target);

// Fills all of Dst from Src resampled by Zoom / 128 (1..128: 128 copies, less magnifies)
// about (CentreX, CentreY) (only their low 8 bits count), moving groups of four pixels.
// Other Zoom values read wrapped offsets inside Src's block; Src and Dst may be the same.
void ZoomPage(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY);
