// The opening part: set-up and scene sequence.
#include "show/opening/opening_part.h"

#include "base/tables.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {
void LoadOpeningObject(Object3D& object, const char* fileName, uint16_t scale) {
    object.FileName = fileName;
    object.Scale = scale;
    LoadObject(object);
}
} // namespace

void OpeningPart() {
    Object3D doeObject, maskObject;

    // Set-up.
    FaceFraction = 1.0;
    BuildTrigTables();
    BuildObjTables();
    LoadOpeningObject(doeObject, "doe.o3d", 466);
    LoadOpeningObject(maskObject, "mask.o3d", 121);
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
    FreeObject(doeObject);
    FreeObject(maskObject);
    ModuleStop(openingModule);
    ModuleFree(openingModule);
    RetraceSyncStop();
    while (KeyPressed())
        ReadKey();
}
