// The opening's first scenes: the title picture, the title scroll and the logo.
#include "assets/font.h"
#include "assets/pcx.h"
#include "assets/vesa_picture.h"
#include "effects/ripple_scroll.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "graphics/vesa.h"
#include "show/frame_count.h"
#include "show/opening/opening_formulas.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

namespace {
// The logo's two words, drawn into Page1 over the logo with colour 0 transparent, unclipped.
void DrawLogoWords(LogoWords words, const FontRecord& font) {
    if (words.An) DrawText(145, 1, "An", font, Page1, false, 0);
    if (words.Production) DrawText(105, 170, "Production", font, Page1, false, 0);
}
} // namespace

void TitlePicture(OpeningLocals&) {
    // 1.
    InitVesa();
    // 2.
    SetPaletteTone(255, 0, 0, 0);
    // 3.
    LoadVesaPicture("def2.pcx", 35, 2);
    // 4.
    SetPaletteTone(35, 255, 0, 2);
    VesaPutPixel(0, 0, 0);
    // 5. Timed by FrameCount alone, read afresh at every test; the keyboard is not looked at.
    FrameCount = 0;
    do {
        // 5.1
        WaitRetrace();
        // 5.2
        if (FrameCount < 63) SetPaletteTone(35, 255, static_cast<uint8_t>(FrameCount), 2);
        // 5.3
        if (FrameCount > 300) SetPaletteTone(35, 255, static_cast<uint8_t>(363 - FrameCount), 2);
        if (FrameCount == 301) MarkTurn("fade out");
        EndPass();
        // 5.4
    } while (!(FrameCount > 361));
}

void TitleScroll(OpeningLocals& opening) {
    // 1.
    SetVideoMode(VideoMode::Vga320x200);
    ClearPage(Page1);
    ClearPage(Page2);
    ClearPage(Screen);
    // 2.
    LoadWidePicture(Page2, Page1, "trox2.pcx", 255, 0);
    // 3.
    opening.OpeningFont.Name = "font4.fnt";
    LoadFont(opening.OpeningFont, 64);
    // 4.
    SetColor(32, 20, 10, 10);
    // 5.
    opening.OpeningModule = ModuleLoad("seele.s3m", S3mPlayer);
    ModulePlay(opening.OpeningModule, 0);
    // 6.
    SkipLastFace = true;
    // 7.
    PlayerSetPosition(Player, 0);
    FrameCount = 0;
    // 8.
    do {
        // 8.1
        PlayerGetInfo(Player, opening.Info);
        // 8.2
        const int16_t scroll = TitleScrollPosition(FrameCount);
        // 8.3
        ScrollPair(Page3, scroll);
        // 8.4
        WaitRetrace();
        // 8.5 The band from row 16 to row 178.
        CopyPageBlock(Page3, Screen, 5200, 13000);
        EndPass();
        // 8.6
    } while (!(KeyWaiting() || (opening.Info->Position == 3 && opening.Info->Row > 62) ||
               opening.Info->Position > 3));
}

void Logo(OpeningLocals& opening) {
    // 1.
    LoadPicture(Page3, "zembre.pcx", 64, 0);
    // 2.
    SetFontPalette(opening.OpeningFont, 16, 1.0);
    // 3.
    PlayerGetInfo(Player, opening.Info);
    // 4.
    do {
        // 4.1
        CopyPage(Page3, Page1);
        // 4.2
        DrawLogoWords(ArrivingLogoWords(opening.Info->Position, opening.Info->Row),
                      opening.OpeningFont);
        // 4.3
        CopyPage(Page1, Screen);
        // 4.4
        PlayerGetInfo(Player, opening.Info);
        EndPass();
        // 4.5
    } while (opening.Info->Position <= 4 && !KeyWaiting());
    // 5.
    MarkTurn("words leave");
    do {
        // 5.1
        CopyPage(Page3, Page1);
        // 5.2
        PlayerGetInfo(Player, opening.Info);
        // 5.3
        DrawLogoWords(LeavingLogoWords(opening.Info->Position, opening.Info->Row),
                      opening.OpeningFont);
        // 5.4
        CopyPage(Page1, Screen);
        EndPass();
        // 5.5
    } while (opening.Info->Position <= 5 && !KeyWaiting());
}
