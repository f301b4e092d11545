// The opening part: set-up and scene sequence.
#include "show/opening/opening_part.h"

#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/show_state.h"
#include "sound/music.h"

void OpeningPart() {
    // Set-up.
    InitGraphics();
    RetraceMeasure(SyncValue);
    SoundSetDefaults();
    SoundLoadConfig("trox.CFG");
    SoundInit();
    RetraceSyncStart(SyncValue, CountFrame);

    ModuleHandle* openingModule = ModuleLoad("seele.s3m", S3mPlayer);
    ModulePlay(openingModule, 0);
    PlayerSetPosition(Player, 0);
    FrameCount = 0;

    // The scenes follow the module until position 22, row 33.
    PlayerInfoRecord* info = nullptr;
    do {
        PlayerGetInfo(Player, info);
        WaitRetrace();
    } while (!KeyPressed() && !(info->Position == 22 && info->Row > 32) && info->Position <= 22);

    // Clean-up.
    ModuleStop(openingModule);
    ModuleFree(openingModule);
    RetraceSyncStop();
    while (KeyPressed())
        ReadKey();
}
