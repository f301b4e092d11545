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
    // 1. switch to the 640 x 480 screen
    InitVesa();
    // 2. black palette
    SetPaletteTone(255, 0, 0, 0);
    // 3. load the title picture def2.pcx
    LoadVesaPicture("def2.pcx", 35, 2);
    // 4. the picture's colours black, the top-left pixel black
    SetPaletteTone(35, 255, 0, 2);
    VesaPutPixel(0, 0, 0);
    // 5. fade in, hold, fade out. Timed by FrameCount alone, read afresh at every test; the
    // keyboard is not looked at.
    FrameCount = 0;
    do {
        // 5.1. wait for the retrace
        WaitRetrace();
        // 5.2. fade in over the first 63 frames
        if (FrameCount < 63) SetPaletteTone(35, 255, static_cast<uint8_t>(FrameCount), 2);
        // 5.3. fade out from frame 301
        if (FrameCount > 300) SetPaletteTone(35, 255, static_cast<uint8_t>(363 - FrameCount), 2);
        if (FrameCount == 301) MarkTurn("fade out");
        EndPass();
        // 5.4. until FrameCount passes 361
    } while (!(FrameCount > 361));
}

void SetUpTitleScroll(OpeningLocals& opening) {
    // 1. 320 x 200 mode; Pages 1 and 2 and the Screen cleared
    SetVideoMode(VideoMode::Vga320x200);
    ClearPage(Page1);
    ClearPage(Page2);
    ClearPage(Screen);
    // 2. load the wide title picture trox2.pcx into Page2 and Page1
    LoadWidePicture(Page2, Page1, "trox2.pcx", 255, 0);
    // 3. load the opening font font4.fnt at colour 64
    opening.OpeningFont.Name = "font4.fnt";
    LoadFont(opening.OpeningFont, 64);
    // 4. colour 32
    SetColor(32, 20, 10, 10);
}

void TitleScroll(OpeningLocals& opening) {
    // 1.-4. the picture, the font and colour 32
    SetUpTitleScroll(opening);
    // 5. load and play seele.s3m
    opening.OpeningModule = ModuleLoad("seele.s3m", S3mPlayer);
    ModulePlay(opening.OpeningModule, 0);
    // 6. the renderer skips each object's last face
    SkipLastFace = true;
    // 7. music from position 0, FrameCount from 0
    PlayerSetPosition(Player, 0);
    FrameCount = 0;
    // 8. scroll the title
    do {
        // 8.1. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        // 8.2. the scroll position of this frame
        const int16_t scroll = TitleScrollPosition(FrameCount);
        // 8.3. scroll the picture pair into Page3
        ScrollPair(Page3, scroll);
        // 8.4. wait for the retrace
        WaitRetrace();
        // 8.5. copy the band from row 16 to row 178 to the Screen
        CopyPageBlock(Page3, Screen, 5200, 13000);
        EndPass();
        // 8.6. until a key, or position 3 past row 62
    } while (!(KeyWaiting() || (opening.Info->Position == 3 && opening.Info->Row > 62) ||
               opening.Info->Position > 3));
}

void SetUpLogo(OpeningLocals& opening) {
    // 1. load the logo zembre.pcx into Page3
    LoadPicture(Page3, "zembre.pcx", 64, 0);
    // 2. the font's colours
    SetFontPalette(opening.OpeningFont, 16, 1.0);
}

void Logo(OpeningLocals& opening) {
    // 1.-2. the logo and the font's colours
    SetUpLogo(opening);
    // 3. fetch the player's position
    PlayerGetInfo(Player, opening.Info);
    // 4. the words arrive
    do {
        // 4.1. the logo into Page1
        CopyPage(Page3, Page1);
        // 4.2. draw the arriving words
        DrawLogoWords(ArrivingLogoWords(opening.Info->Position, opening.Info->Row),
                      opening.OpeningFont);
        // 4.3. show Page1
        CopyPage(Page1, Screen);
        // 4.4. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        EndPass();
        // 4.5. until position 5 or a key
    } while (opening.Info->Position <= 4 && !KeyWaiting());
    // 5. the words leave
    MarkTurn("words leave");
    do {
        // 5.1. the logo into Page1
        CopyPage(Page3, Page1);
        // 5.2. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        // 5.3. draw the leaving words
        DrawLogoWords(LeavingLogoWords(opening.Info->Position, opening.Info->Row),
                      opening.OpeningFont);
        // 5.4. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 5.5. until position 6 or a key
    } while (opening.Info->Position <= 5 && !KeyWaiting());
}
