// The closing part.
#include "show/closing/closing_part.h"

#include "graphics/surface.h"
#include "graphics/vesa.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/show_state.h"
#include "sound/music.h"

void ClosingPart() {
    InitVesa();
    RetraceMeasure(SyncValue);
    RetraceSyncStart(SyncValue, CountFrame);
    ModuleHandle* closingModule = ModuleLoad("fasttree.s3m", S3mPlayer);
    ModulePlay(closingModule, 0);
    FrameCount = 0;

    // About 101 seconds, timed by frames.
    constexpr uint32_t ClosingFrames = 7070;
    do {
        WaitRetrace();
    } while (!KeyPressed() && FrameCount < ClosingFrames);

    DoneGraphics();
    ModuleStop(closingModule);
    ModuleFree(closingModule);
    RetraceSyncStop();
    SoundClose();
}
