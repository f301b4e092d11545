// Opening scenes on the stage, step for step as the show runs them, for the assets they show:
// the title scroll, the doe under the logo and the mask over the wizard's room.
#pragma once

#include <cstdint>

#include "assets/font.h"
#include "engine3d/object3d.h"

namespace content {

// Scene 2's set-up: Page1, Page2 and the Screen cleared, the wide title picture loaded into the
// Page1/Page2 pair, colour 32 forced to its dark red-brown.
void SetUpTitleScroll();
// One frame of scene 2: the strip window at Scroll copied through Page3 into the screen band.
void DrawTitleScrollFrame(int16_t scroll);

// Scene 3's set-up: the logo in Page3 with its palette, the opening font loaded with colour base
// 64 and its colours set.
void SetUpLogoScene(FontRecord& font);
// One frame of scene 3: the logo, with "An" over it and "Production" under it as the music
// brings them in, shown on the Screen.
void DrawLogoFrame(const FontRecord& font, bool an, bool production);

// The logo layer of a doe frame: the logo as it is, zoomed towards the viewer, or gone.
struct LogoLayer {
    int Zoom = 128; // 128 the logo unchanged; 1..127 magnified 128 / Zoom and blurred; 0 gone
};
// Scenes 3 and 4's set-up: the logo in Page3 with its palette and the opening font's colours,
// the doe loaded, environment mapping.
void SetUpDoeScene(Object3D& doe);
// One frame of scene 4: the doe turned at the show's FrameCount, SceneFrame frames after the
// scene began (it comes down during the first 180 and sinks from frame 981), drawn into Page1
// with the logo layer over it, shown on the Screen.
void DrawDoeFrame(Object3D& doe, uint32_t frameCount, int32_t sceneFrame, LogoLayer logo);

// Scene 6's set-up (Lit false: the blue environment-mapped mask) or, after it, scene 7's
// palette (Lit true: the stone texture lit by the lighting map): the wizard's room in a page of
// its own, the lighting map in Page3, the stone in Page2, the mask loaded.
void SetUpMaskScenes(Object3D& mask, bool lit);
// One frame of scene 6 or 7 at the show's FrameCount, the mask hanging at its place. Build is
// the FaceFraction of the build-up (Row / 63 of the order position that builds the mask; 1 the
// mask complete); while it builds, scene 6 also draws its shutter at the same level.
void DrawMaskFrame(Object3D& mask, uint32_t frameCount, bool lit, double build = 1.0);

} // namespace content
