// The rotozoom family (a 128 x 128 tile, rotated, scaled and repeated over a Page) and the
// quadrant mirror that turns one quadrant into a kaleidoscope.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// The tile: texel (u, v), u and v in 0..127, is the Src byte at v * 320 + u + origin.
inline constexpr uint16_t RotoTileOrigin = 319;     // RotoZoom, RotoMaskAdd
inline constexpr uint16_t WavyRotoTileOrigin = 966; // the two wave members: column 6, row 3

// Fills all of Dst with the tile turned by Angle (hundredths of a radian, any value: reduced
// modulo 628 as an unsigned number) and scaled by Scale (texels per pixel: 1.0 one to one,
// 2.0 shrunk, 0.5 magnified) about (CentreX + 1, CentreY). Texels 1..127 are stored; 0 and
// 128..255 leave Dst as it was.
void RotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
              int16_t centreY);

// As RotoZoom over columns 1..319 (column 0 untouched), about (CentreX, CentreY), with every
// row's start bent by a wave travelling with Phase; texels 12..127 are stored.
void WavyRotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                  int16_t centreY, int16_t phase);

// The wave member over the top-left quadrant only (rows 0..99, columns 1..159), storing every
// texel; MirrorQuadrants completes the picture.
void WavyRotoQuadrant(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                      int16_t centreY, int16_t phase);

// As RotoZoom, but where the texel is 128 the Dst pixel gains 128 (modulo 256); every other
// texel leaves Dst as it was.
void RotoMaskAdd(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                 int16_t centreY);

// Mirrors the top-left quadrant of Target into the other three: the top half left to right,
// then the top half turned by 180 degrees into the bottom half.
void MirrorQuadrants(Surface target);
