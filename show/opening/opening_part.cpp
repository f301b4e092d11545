// The opening part: its set-up, its scenes in order and its clean-up.
#include "show/opening/opening_part.h"

#include "base/tables.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"
#include "show/show_state.h"

namespace {
void LoadOpeningObject(Object3D& object, const char* fileName, uint16_t scale) {
    object.FileName = fileName;
    object.Scale = scale;
    LoadObject(object);
}

void SetUp(OpeningLocals& opening) {
    // 1.
    FaceFraction = 1.0;
    BuildTrigTables();
    BuildObjTables();
    // 2.
    LoadOpeningObject(opening.DoeObject, "doe.o3d", 466);
    LoadOpeningObject(opening.MaskObject, "mask.o3d", 121);
    // 3.
    InitGraphics();
    // 4.
    SoundSetDefaults();
    SoundLoadConfig("trox.CFG");
    SoundInit();
    StartFrameCount();
}

void CleanUp(OpeningLocals& opening) {
    // 1.
    StopFrameCount();
    // 2.
    FreeFont(opening.OpeningFont);
    // 3.
    if (opening.OpeningModule != nullptr) {
        ModuleStop(opening.OpeningModule);
        ModuleFree(opening.OpeningModule);
        opening.OpeningModule = nullptr;
    }
    // 4.
    while (KeyPressed())
        ReadKey();
}
} // namespace

void OpeningPart() {
    OpeningLocals opening;
    SetUp(opening);
    RunScene("opening.1", "title picture", TitlePicture, opening);
    RunScene("opening.2", "title scroll", TitleScroll, opening);
    RunScene("opening.3", "logo", Logo, opening);
    RunScene("opening.4", "doe under the logo", DoeUnderLogo, opening);
    RunScene("opening.5", "water kaleidoscope", WaterKaleidoscope, opening);
    RunScene("opening.6", "mask behind the shutter", MaskBehindShutter, opening);
    RunScene("opening.7", "lit mask", LitMask, opening);
    // A key waiting skips the last scene; what the mask scenes hold is released all the same.
    if (!KeyWaiting()) {
        RunScene("opening.8", "flight into the room", FlightIntoRoom, opening);
    } else {
        ReleaseMaskScenes(opening);
    }
    CleanUp(opening);
}
