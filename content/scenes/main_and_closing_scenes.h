// Main scene 8 (the two objects over the turning water) and the closing credits on the stage,
// step for step as the show runs them, for the assets they show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/object3d.h"

namespace content {

// Main scene 8's set-up: the abstract environment map in Page3 with its warm and cool banks,
// the water tile in Page2 (tinted as after one of the scene's random re-tints), the Gouraud
// ramp, Page1 cleared.
void SetUpObjectsScene();
// One frame of main scene 8 at the show's FrameCount: the turning water, then Object at the
// scene's angles in Gouraud shading (Mode8 false, before position 55) or with the alternating
// colour banks (Mode8 true), shown on the Screen.
void DrawObjectsFrame(Object3D& object, uint32_t frameCount, bool mode8);

// The closing part on the 640 x 480 screen at credits scroll position ScrollPos (the picture
// in full colour once ScrollPos passes 254): the picture, then every credit line the pass
// draws. Lines are the credit table, line n showing Lines[n - 1].
void DrawCreditsFrame(const std::vector<std::string>& lines, uint16_t scrollPos);

} // namespace content
