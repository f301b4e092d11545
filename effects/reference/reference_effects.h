// The plain versions of the page effects: the algorithms written out directly, one pixel or
// one group at a time. The fast versions the show uses must give the same bytes on every input;
// the exactness tests compare the two, and the benchmarks measure what the fast ones gain.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace Reference {

void BlurPage(Surface target);
void DiagonalBlurPage(Surface target);
void ZoomPage(Surface src, Surface dst, uint16_t zoom, uint16_t centreX, uint16_t centreY);

void RotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
              int16_t centreY);
void WavyRotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                  int16_t centreY, int16_t phase);
void WavyRotoQuadrant(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                      int16_t centreY, int16_t phase);
void RotoMaskAdd(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                 int16_t centreY);
void MirrorQuadrants(Surface target);

void RippleCopy(uint16_t phase, Surface src, Surface dst);
void ScrollPair(Surface dst, int16_t scroll);

} // namespace Reference
