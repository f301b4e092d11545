// Main scene 8 (the two objects over the turning water) and the closing credits on the stage,
// step for step as the show runs them, for the assets they show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/font.h"
#include "engine3d/object3d.h"

namespace content {

// One frame of main scene 3, after the show's SetUpRipplingGreets: Word drawn centred at row 90
// (none when empty), rippled into Page2, the colours blended at the volume meter's Level (0 silent
// .. 63 loud), shown on the Screen, then blurred and zoomed back into Page1 to leave the glowing
// trail.
void DrawGreetsFrame(const FontRecord& font, const std::string& word, uint16_t frameCount,
                     uint8_t level);

// One pass of main scene 7, after the show's SetUpScatteredWords (every pass from position 45 on
// draws a word): a word of Pool at a random place, then the smear and zoom that stretch the words
// into streaks; shown on the Screen.
void DrawScatteredWordsPass(const FontRecord& font, const std::vector<std::string>& pool);

// One frame of main scene 8 at the show's FrameCount, after the show's SetUpTwoObjects: the turning
// water, then Object at the scene's angles in Gouraud shading (Mode8 false, before position 55) or
// with the alternating colour banks (Mode8 true), shown on the Screen.
void DrawObjectsFrame(Object3D& object, uint32_t frameCount, bool mode8);

// The closing part on the 640 x 480 screen at credits scroll position ScrollPos (the picture
// in full colour once ScrollPos passes 254): the picture, then the show's credit lines that the
// pass draws.
void DrawCreditsFrame(uint16_t scrollPos);
// The closing part's title page, its colours fully in.
void DrawClosingTitle();

} // namespace content
