// Opening scenes on the stage, step for step as the show runs them, for the assets they show:
// the title scroll, the doe under the logo and the mask over the wizard's room.
#pragma once

#include <cstdint>

#include "assets/font.h"
#include "engine3d/object3d.h"
#include "show/opening/opening_locals.h"

namespace content {

// One frame of scene 2, after the show's SetUpTitleScroll: the strip window at Scroll copied
// through Page3 into the screen band.
void DrawTitleScrollFrame(int16_t scroll);

// One frame of scene 3, after the show's SetUpLogo: the logo, with "An" over it and "Production"
// under it as the music brings them in, shown on the Screen.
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

// One frame of scene 6 or 7 at the show's FrameCount, the mask hanging at its place over the
// room, after the show's set-up of the scene (SetUpMaskBehindShutter, and SetUpLitMask for 7).
// Build is the FaceFraction of the build-up (Row / 63 of the order position that builds the mask; 1
// the mask complete); while it builds, scene 6 also draws its shutter at the same level.
void DrawMaskFrame(OpeningLocals& opening, uint32_t frameCount, bool lit, double build = 1.0);

} // namespace content
