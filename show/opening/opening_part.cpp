// The opening part: its set-up, its scenes in order and its clean-up.
#include "show/opening/opening_part.h"

#include "base/tables.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/keyboard.h"

namespace {
bool NoKeyWaiting() {
    return !KeyWaiting();
}

constexpr SceneEntry<OpeningLocals> Scenes[] = {
    // The part's set-up sets the 320 x 200 mode up and clears the pages.
    {"opening.1", "title picture", TitlePicture, Pictures::Afresh},
    {"opening.2", "title scroll", TitleScroll},
    {"opening.3", "logo", Logo},
    {"opening.4", "doe under the logo", DoeUnderLogo},
    {"opening.5", "water kaleidoscope", WaterKaleidoscope},
    // Its set-up clears every page and the screen first.
    {"opening.6", "mask behind the shutter", MaskBehindShutter, Pictures::Afresh},
    {"opening.7", "lit mask", LitMask},
    // A key waiting skips the last scene; the part's clean-up releases what it would have.
    {"opening.8", "flight into the room", FlightIntoRoom, Pictures::GoOn, NoKeyWaiting},
};

void SetUp(OpeningLocals& opening) {
    // 1. the renderer's settings, the trig and object tables
    FaceFraction = 1.0;
    BuildTrigTables();
    BuildObjTables();
    // 2. load the doe and the mask objects
    LoadObject(opening.DoeObject, "doe.o3d", 466);
    LoadObject(opening.MaskObject, "mask.o3d", 121);
    // 3. the graphics: the 320 x 200 mode and the Pages
    InitGraphics();
    // 4. the sound system from trox.cfg, and the 70 Hz frame count
    SoundSetDefaults();
    SoundLoadConfig("trox.CFG");
    SoundInit();
    StartFrameCount();
}

void CleanUp(OpeningLocals& opening) {
    // 1. release what the mask scenes hold, when a key skipped the last scene
    ReleaseMaskScenes(opening);
    // 2. stop the frame count
    StopFrameCount();
    // 3. free the opening font
    FreeFont(opening.OpeningFont);
    // 4. stop and free seele.s3m
    if (opening.OpeningModule != nullptr) {
        ModuleStop(opening.OpeningModule);
        ModuleFree(opening.OpeningModule);
        opening.OpeningModule = nullptr;
    }
    // 5. empty the key buffer
    while (KeyPressed())
        ReadKey();
}
} // namespace

const std::span<const SceneEntry<OpeningLocals>> OpeningScenes = Scenes;

void OpeningPart() {
    RunPart(SetUp, OpeningScenes, CleanUp, &OpeningLocals::OpeningModule);
}
