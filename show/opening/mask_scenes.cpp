// The opening's mask scenes and the flight into the room.
#include <new>
#include <utility>

#include "assets/pcx.h"
#include "base/run_error.h"
#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "engine3d/renderer.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/opening/opening_formulas.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

namespace {
// Steps 1 to 7 of a mask frame, shared by both mask scenes: the mask swinging over the
// background, built up face by face through order position BuildUp and rising one row a frame
// through position Rise, drawn with Shading; then the two miniatures and the corner strip.
void ComposeMaskFrame(OpeningLocals& opening, uint16_t buildUp, uint16_t rise, uint8_t shading) {
    Object3D& mask = opening.MaskObject;
    const PlayerInfoRecord& info = *opening.Info;
    // 1. swing the mask over the background
    mask.AngleZ = 314;
    mask.AngleY = static_cast<int16_t>(SinTable[FrameCount % 628] / 3 + 461);
    mask.AngleX = static_cast<int16_t>(CosTable[FrameCount % 628] / 3);
    mask.CentreX = 76;
    mask.CentreY = 120;
    // 2. the background into Page1
    CopyPage(opening.Page4, Page1);
    // 3. during position BuildUp the mask is built up face by face
    FaceFraction = info.Position == buildUp ? info.Row / 63.0 : 1.0;
    // 4. during position Rise the mask rises a row a frame
    if (info.Position == rise) {
        MarkTurn("mask rises");
        mask.CentreY =
            LowWordSigned(120 - int64_t{static_cast<uint32_t>(FrameCount - opening.MarkFrame)});
    } else {
        opening.MarkFrame = FrameCount;
    }
    // 5. draw the mask
    ShadingMode = shading;
    DrawObject(mask, Page1, Page2);
    // 6. two 10 x 7 miniatures of the area where the mask hangs, sampled every 12 pixels
    for (const auto& [left, top] : {std::pair<uint16_t, uint16_t>{145, 57}, {210, 60}}) {
        for (uint16_t i = 0; i <= 9; ++i) {
            for (uint16_t j = 0; j <= 6; ++j) {
                const uint8_t c = GetPixel(static_cast<uint16_t>(20 + 12 * i),
                                           static_cast<uint16_t>(80 + 12 * j), Page1);
                PutPixel(static_cast<uint16_t>(left + i), static_cast<uint16_t>(top + j), c, Page1);
            }
        }
    }
    // 7. the background's lower-left strip in front, colours 206 to 210 see-through
    for (uint16_t y = 140; y <= 199; ++y) {
        for (uint16_t x = 0; x <= 30; ++x) {
            const uint8_t c = GetPixel(x, y, opening.Page4);
            if (c < 206 || c > 210) PutPixel(x, y, c, Page1);
        }
    }
}
} // namespace

void SetUpMaskBehindShutter(OpeningLocals& opening) {
    // 1. clear the Pages and the Screen
    ClearPage(Page1);
    ClearPage(Screen);
    ClearPage(Page2);
    ClearPage(Page3);
    // 2. make Page4
    opening.Page4Block.reset(new (std::nothrow) SurfaceBlock{});
    if (!opening.Page4Block) FailRun(OutOfMemory, "MaskBehindShutter", "out of memory for Page4");
    opening.Page4 = Surface{opening.Page4Block->data()};
    ClearPage(opening.Page4);
    // 3. load the background wiz64.pcx into Page4 at colour 193, its last column black
    LoadPicture(opening.Page4, "wiz64.pcx", 62, 193);
    VLine(0, 199, 319, 0, opening.Page4);
    // 4. the background's see-through colours black
    for (const uint8_t entry :
         {uint8_t{209}, uint8_t{208}, uint8_t{207}, uint8_t{210}, uint8_t{206}})
        SetColor(entry, 0, 0, 0);
    // 5. load the light map phong161.pcx into Page3 and the stone stone2.pcx into Page2
    LoadPicture(Page3, "phong161.pcx", 16, 1);
    LoadPicture(Page2, "stone2.pcx", 16, 0);
    // 6. twelve brightness copies of the stone palette, entries 1, 17, ..., 177 on
    for (int i = 0; i <= 11; ++i)
        SetPaletteTone(16, 255, static_cast<uint8_t>(i * i), static_cast<uint8_t>(16 * i + 1));
    // 7. the light map's values become lighting levels
    for (uint32_t offset = 0; offset < PageBytes; ++offset)
        Page3.Bytes[offset] = LightingLevel(Page3.Bytes[offset]);
    // 8. a dark blue ramp; the mask of this scene is drawn in its colours 0 to 16
    for (int i = 0; i <= 127; ++i) {
        const auto v = static_cast<uint8_t>(i);
        SetColor(v, v / 4, v / 4, v / 2);
    }
    for (int i = 0; i <= 15; ++i) {
        const auto v = static_cast<uint8_t>(i);
        SetColor(v, static_cast<uint8_t>(2 * v), static_cast<uint8_t>(2 * v),
                 static_cast<uint8_t>(4 * v));
    }
}

void MaskBehindShutter(OpeningLocals& opening) {
    SetUpMaskBehindShutter(opening);
    do {
        // 1.-7. compose the mask frame, built up during position 15, rising during 18
        ComposeMaskFrame(opening, 15, 18, 2);
        // 8. during position 15 the shutter closes
        if (opening.Info->Position == 15) {
            DrawShutter(opening.Info->Row / 63.0, Page1);
        }
        // 9. show Page1
        CopyPage(Page1, Screen);
        // 10. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        EndPass();
        // 11. until position 19 or a key
    } while (!(opening.Info->Position > 18 || KeyWaiting()));
}

void SetUpLitMask(OpeningLocals&) {
    // The brightness copies start at entries 0, 16, ..., 176, so that stone colour k
    // plus a lighting level 16 x i is stone colour k at brightness i x i.
    for (int i = 0; i <= 11; ++i)
        SetPaletteTone(16, 255, static_cast<uint8_t>(i * i), static_cast<uint8_t>(16 * i));
}

void LitMask(OpeningLocals& opening) {
    SetUpLitMask(opening);
    do {
        // 1.-7. compose the mask frame, built up during position 19, rising during 21
        ComposeMaskFrame(opening, 19, 21, 3);
        // 9. show Page1
        CopyPage(Page1, Screen);
        // 10. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(opening.Info->Position > 21 || KeyWaiting()));
}

void FlightIntoRoom(OpeningLocals& opening) {
    // 1. (a waiting key skips this scene: see the part's table)
    // 2. the start mark
    opening.MarkFrame = FrameCount;
    // 3. fly into the room
    do {
        // 3.1. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        // 3.2. zoom into the background, or black once the zoom has run out
        const int16_t z = FlightZoom(FrameCount, opening.MarkFrame);
        if (z > 0) {
            ZoomPage(opening.Page4, Page1, static_cast<uint16_t>(z), 160, 60);
        } else {
            MarkTurn("black");
            ClearPage(Page1);
        }
        // 3.3. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 3.4. until a key, or position 22 past row 32
    } while (!(KeyWaiting() || (opening.Info->Position == 22 && opening.Info->Row > 32)));
    // 4. release what the mask scenes hold
    ReleaseMaskScenes(opening);
}

void ReleaseMaskScenes(OpeningLocals& opening) {
    opening.Page4Block.reset();
    opening.Page4 = Surface{};
    FreeObject(opening.MaskObject);
}
