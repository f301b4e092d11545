// The closing part: its set-up, its scenes in order and its shutdown.
#include "show/closing/closing_part.h"

#include "assets/font.h"
#include "assets/vesa_picture.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "graphics/vesa.h"
#include "show/frame_count.h"
#include "sound/music.h"

namespace {
constexpr SceneEntry<ClosingLocals> Scenes[] = {
    // The part's set-up sets the 640 x 480 mode up, its memory cleared; the closing never reads
    // the 320 x 200 pages.
    {"closing.credits", "credits beside the dragon", Credits, Pictures::Afresh},
    {"closing.fades", "colour and light drain away", Fades},
    {"closing.title", "title page", TitlePage},
};

void SetUp(ClosingLocals& closing) {
    // 1. load the closing font qim.fnt at colour 239
    closing.ClosingFont.Name = "qim.fnt";
    LoadFont(closing.ClosingFont, 239);
    // 2. switch to the 640 x 480 screen
    InitVesa();
    // 3. start the frame count
    StartFrameCount();
    // 4. load and play fasttree.s3m
    closing.ClosingModule = ModuleLoad("fasttree.s3m", S3mPlayer);
    ModulePlay(closing.ClosingModule, 0);
    // 5. load the dragon picture dragon5.pcx at colour 0
    LoadVesaPicture("dragon5.pcx", 240, 0);
    // 6. the picture's colours black
    SetPaletteTone(240, 255, 0, 0);
    // 7. the font's colours 0..16 at 239..255; 239 and 240 go back to the picture's at every
    // tone of its palette.
    SetFontPalette(closing.ClosingFont, 16, 1.0);
    // 8. scroll from the top, FrameCount from 0
    closing.ScrollPos = 0;
    FrameCount = 0;
}

void CleanUp(ClosingLocals& closing) {
    FreeFont(closing.ClosingFont);
    DoneGraphics();
    StopFrameCount();
    ModuleStop(closing.ClosingModule);
    ModuleFree(closing.ClosingModule);
    closing.ClosingModule = nullptr;
    SoundClose();
}
} // namespace

const std::span<const SceneEntry<ClosingLocals>> ClosingScenes = Scenes;

void ClosingPart() {
    RunPart(SetUp, ClosingScenes, CleanUp, &ClosingLocals::ClosingModule);
}
