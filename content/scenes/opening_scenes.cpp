// Opening scenes on the stage: the title scroll, the doe under the logo, the mask.
#include "content/scenes/opening_scenes.h"

#include "assets/font.h"
#include "base/numbers.h"
#include "base/tables.h"
#include "content/scenes/stage.h"
#include "effects/blur_zoom.h"
#include "effects/ripple_scroll.h"
#include "engine3d/renderer.h"
#include "engine3d/triangles.h"
#include "graphics/palette.h"

namespace content {
void DrawTitleScrollFrame(int16_t scroll) {
    ScrollPair(Page3, scroll);
    // Only this block of Page3 reaches the Screen, so the screen outside the band keeps what it
    // had.
    CopyPageBlock(Page3, Screen, 5200, 13000);
}

void DrawLogoFrame(const FontRecord& font, bool an, bool production) {
    // The words go onto a fresh copy of the logo in Page1, so a word that is switched off
    // disappears on the next frame while Page3 stays unchanged.
    CopyPage(Page3, Page1);
    if (an) DrawText(145, 1, "An", font, Page1, false, 0);
    if (production) DrawText(105, 170, "Production", font, Page1, false, 0);
    CopyPage(Page1, Screen);
}

void SetUpDoeScene(Object3D& doe) {
    // All three pages are cleared so that nothing from the earlier scenes remains under the logo
    // or the doe.
    ClearPage(Page1);
    ClearPage(Page2);
    ClearPage(Page3);
    LoadStagePicture(Page3, "zembre.pcx", 64, 0);
    FontRecord font;
    LoadStageFont(font, "font4.fnt", 64);
    SetFontPalette(font, 16, 1.0);
    LoadStageObject(doe, "doe.o3d");
    ShadingMode = 2;
}

void DrawDoeFrame(Object3D& doe, uint32_t frameCount, int32_t sceneFrame, LogoLayer logo) {
    const uint32_t t = frameCount;
    // Each angle runs at its own speed (2t, t and t / 2 through the 628-entry tables), so the pose
    // does not repeat soon.
    doe.AngleX = static_cast<int16_t>(CosTable[(2 * t) % 628] / 2 + 490);
    doe.AngleY = static_cast<int16_t>(SinTable[t % 628] / 4);
    doe.AngleZ = static_cast<int16_t>(CosTable[(t / 2) % 628] / 3);
    // Down from 180 rows above during the first 180 frames, resting, then sinking.
    int dy = -1;
    if (sceneFrame < 180) dy = sceneFrame - 180;
    if (sceneFrame > 980) dy = sceneFrame - 980;
    doe.CentreX = static_cast<int16_t>(SinTable[t % 628] / 4 + 160);
    doe.CentreY = static_cast<int16_t>(dy + CosTable[(t / 2) % 628] / 6 + 100);
    ClearPage(Page1);
    DrawObject(doe, Page1, Page3);
    // Page2 is rebuilt from Page3 every frame, so zooming and blurring never wear away the stored
    // logo.
    if (logo.Zoom >= 128) {
        CopyPage(Page3, Page2);
    } else if (logo.Zoom > 0) {
        ZoomPage(Page3, Page2, static_cast<uint16_t>(logo.Zoom), 160, 100);
        BlurPage(Page2);
    } else {
        ClearPage(Page2);
    }
    // Colour 0 in Page2 counts as transparent: only the logo's non-zero pixels replace the doe
    // drawn in Page1.
    for (uint32_t i = 0; i < PageBytes; ++i)
        if (Page2.Bytes[i] != 0) Page1.Bytes[i] = Page2.Bytes[i];
    CopyPage(Page1, Screen);
}

void DrawMaskFrame(OpeningLocals& opening, uint32_t frameCount, bool lit, double build) {
    Object3D& mask = opening.MaskObject;
    const Surface room = opening.Page4;
    mask.AngleZ = 314;
    mask.AngleY = static_cast<int16_t>(SinTable[frameCount % 628] / 3 + 461);
    mask.AngleX = static_cast<int16_t>(CosTable[frameCount % 628] / 3);
    mask.CentreX = 76;
    mask.CentreY = 120;
    // The room is copied from Page4 every frame, so the mask is always drawn on a clean
    // background.
    CopyPage(room, Page1);
    ShadingMode = lit ? 3 : 2;
    // The fraction applies only to this one draw. It is reset to 1.0 afterwards so that later
    // objects draw all their faces.
    FaceFraction = build;
    DrawObject(mask, Page1, Page2);
    FaceFraction = 1.0;
    // The two miniatures of the mask's corner and the see-through strip in front of it.
    for (const auto& [left, top] : {std::pair{145, 57}, std::pair{210, 60}})
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 7; ++j)
                PutPixel(static_cast<uint16_t>(left + i), static_cast<uint16_t>(top + j),
                         GetPixel(static_cast<uint16_t>(20 + 12 * i),
                                  static_cast<uint16_t>(80 + 12 * j), Page1),
                         Page1);
    // The foreground strip is laid back over the mask so that it stays in front, except where its
    // colours 206..210 let the mask show through.
    for (int y = 140; y < 200; ++y)
        for (int x = 0; x <= 30; ++x) {
            const uint8_t c = StagePixel(room, x, y);
            if (c < 206 || c > 210) Page1.Bytes[y * 320 + x] = c;
        }
    if (!lit && build < 1.0) {
        // The shutter: four black triangles whose free corners slide along the screen's edges.
        const auto a = static_cast<int16_t>(RoundHalfAway(319 * build));
        const auto b = static_cast<int16_t>(RoundHalfAway(199 * build));
        FlatTriangle(0, 0, static_cast<int16_t>(319 - a), 0, 0, 199, 0, Page1);
        FlatTriangle(0, 0, 319, 0, 319, static_cast<int16_t>(199 - b), 0, Page1);
        FlatTriangle(a, 199, 319, 199, 319, 0, 0, Page1);
        FlatTriangle(0, b, 319, 199, 0, 199, 0, Page1);
    }
    CopyPage(Page1, Screen);
}

} // namespace content
