// The closing part: its set-up, its scenes in order and its shutdown.
#include "show/closing/closing_part.h"

#include "assets/font.h"
#include "assets/vesa_picture.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "graphics/vesa.h"
#include "show/closing/closing_locals.h"
#include "show/frame_count.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {
void SetUp(ClosingLocals& closing) {
    // 1.
    closing.ClosingFont.Name = "qim.fnt";
    LoadFont(closing.ClosingFont, 239);
    // 2.
    InitVesa();
    // 3.
    StartFrameCount();
    // 4.
    closing.ClosingModule = ModuleLoad("fasttree.s3m", S3mPlayer);
    ModulePlay(closing.ClosingModule, 0);
    // 5.
    LoadVesaPicture("dragon5.pcx", 240, 0);
    // 6.
    SetPaletteTone(240, 255, 0, 0);
    // 7. The font's colours 0..16 at 239..255; 239 and 240 go back to the picture's at every
    // tone of its palette.
    SetFontPalette(closing.ClosingFont, 16, 1.0);
    // 8.
    closing.ScrollPos = 0;
    FrameCount = 0;
}

void Shutdown(ClosingLocals& closing) {
    FreeFont(closing.ClosingFont);
    DoneGraphics();
    StopFrameCount();
    ModuleStop(closing.ClosingModule);
    ModuleFree(closing.ClosingModule);
    closing.ClosingModule = nullptr;
    SoundClose();
}
} // namespace

void ClosingPart() {
    ClosingLocals closing;
    SetUp(closing);
    RunScene("closing.credits", "credits beside the dragon", Credits, closing);
    RunScene("closing.fades", "colour and light drain away", Fades, closing);
    RunScene("closing.title", "title page", TitlePage, closing);
    Shutdown(closing);
}
