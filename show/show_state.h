// The one reset of the show's state.
//
// The show's mutable state lives in a few named records, each in the layer that owns it:
//   Graphics (graphics/graphics_state.h): the video mode, the DAC and the picture palette, the
//     show frame number, the 640 x 480 screen's bank window, whether page drawing is skipped;
//   Renderer (engine3d/renderer.h): the 3D renderer's shading mode and build-up settings;
//   the score's place (show/scene.cpp): the running scene and pass, the scenes begun, the
//     stretch the run shows;
// and in a few single values the old program kept apart: FrameCount (an atomic, counted by the
// frame clock), RandomSeed, PlayerInfo, and the key buffer (a ring shared with the platform's
// key callback, emptied rather than assigned). The pages' memory is storage, made afresh by each
// part's InitGraphics; what a part owns lives in its locals and starts afresh with the part.
// Settings of the run (AllowEscape, the data folder, the sound settings) are the program's and
// are kept.
#pragma once

// Puts every piece of the show's state back as the program starts. The program entry, a jump
// back, a --loop round and the in-process tests start from it.
void ResetShow();
