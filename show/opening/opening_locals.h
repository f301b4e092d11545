// The opening part's shared locals and its scenes, on "seele.s3m".
#pragma once

#include <cstdint>
#include <memory>

#include "assets/font.h"
#include "engine3d/object3d.h"
#include "graphics/surface.h"
#include "sound/music.h"

// What the opening's scenes share for the whole part.
struct OpeningLocals {
    Object3D DoeObject;
    Object3D MaskObject;
    FontRecord OpeningFont;
    ModuleHandle* OpeningModule = nullptr;
    PlayerInfoRecord* Info = nullptr; // PlayerInfo as fetched by PlayerGetInfo
    uint32_t MarkFrame = 0;           // FrameCount where the running scene's own clock starts
    uint32_t LastPosition6Frame = 0;  // FrameCount at the last frame seen in order position 6
    int16_t DoeOffsetY = 0;           // the doe's vertical offset in rows, kept between frames
    std::unique_ptr<SurfaceBlock> Page4Block; // the fourth Page of the mask scenes
    Surface Page4;                            // the background picture, scenes 6 to 8
};

// The scenes, in the order they run (title_scenes, doe_water_scenes, mask_scenes).
void TitlePicture(OpeningLocals& opening);
void TitleScroll(OpeningLocals& opening);
void Logo(OpeningLocals& opening);
void DoeUnderLogo(OpeningLocals& opening);
void WaterKaleidoscope(OpeningLocals& opening);
void MaskBehindShutter(OpeningLocals& opening);
void LitMask(OpeningLocals& opening);
void FlightIntoRoom(OpeningLocals& opening);

// The set-up steps of scenes 2, 3, 6 and 7 (the title scroll's picture and font, without its
// module; the generator's previews run them too).
void SetUpTitleScroll(OpeningLocals& opening);
void SetUpLogo(OpeningLocals& opening);
void SetUpMaskBehindShutter(OpeningLocals& opening);
void SetUpLitMask(OpeningLocals& opening);

// Releases what the mask scenes hold: Page4 and the mask object (the end of the last scene,
// and the part's way out when a key skips that scene).
void ReleaseMaskScenes(OpeningLocals& opening);
