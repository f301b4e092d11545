// The closing part: its set-up, the credits, the fades, the title page and the shutdown.
#include "show/closing/closing_part.h"

#include <cstdint>

#include "assets/font.h"
#include "graphics/surface.h"
#include "graphics/vesa.h"
#include "show/frame_count.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {
// What the closing part's scenes share.
struct ClosingLocals {
    FontRecord ClosingFont;
    ModuleHandle* ClosingModule = nullptr;
    uint16_t ScrollPos = 0; // the credits' scroll position in pixels
};

void SetUp(ClosingLocals& closing) {
    // 2.
    InitVesa();
    // 3.
    RetraceMeasure(SyncValue);
    RetraceSyncStart(SyncValue, CountFrame);
    // 4.
    closing.ClosingModule = ModuleLoad("fasttree.s3m", S3mPlayer);
    ModulePlay(closing.ClosingModule, 0);
    // 8.
    closing.ScrollPos = 0;
    FrameCount = 0;
}

void Credits(ClosingLocals& closing) {
    do {
        // 5.
        closing.ScrollPos = static_cast<uint16_t>(FrameCount / 2);
        EndPass();
        // 6.
    } while (!(KeyWaiting() || closing.ScrollPos > 2720));
}

void Fades(ClosingLocals&) {
    for (int fade = 0; fade < 2; ++fade) {
        FrameCount = 0;
        do {
            EndPass();
        } while (FrameCount <= 250);
    }
}

void TitlePage(ClosingLocals&) {
    // 1.
    InitVesa();
    // 4.
    FrameCount = 0;
    do {
        EndPass();
    } while (FrameCount <= 250);
    // 5.
    FrameCount = 0;
    while (FrameCount <= 630)
        WaitFrame();
    // 6.
    FrameCount = 0;
    do {
        EndPass();
    } while (FrameCount <= 250);
}

void Shutdown(ClosingLocals& closing) {
    FreeFont(closing.ClosingFont);
    DoneGraphics();
    RetraceSyncStop();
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
