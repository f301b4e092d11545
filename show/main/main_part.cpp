// The main part: its start, its scenes in order and its end.
#include "show/main/main_part.h"

#include "show/frame_count.h"
#include "show/main/main_locals.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {
void LoadMainObject(Object3D& object, const char* fileName, uint16_t scale) {
    object.FileName = fileName;
    object.Scale = scale;
    LoadObject(object);
}
} // namespace

void MainPart() {
    // The objects, the frame synchronisation and the module.
    LoadMainObject(TroxObject, "trox.o3d", 626);
    LoadMainObject(TabletObject, "tablet.o3d", 326);
    LoadMainObject(KnotObject, "knot.o3d", 70);
    StartFrameCount();
    ModuleHandle* mainModule = ModuleLoad("just.s3m", S3mPlayer);
    ModulePlay(mainModule, 0);
    PlayerSetPosition(Player, 0);
    FrameCount = 0;

    MainLocals main;
    RunScene("main.1", "spinning triangle", SpinningTriangle, main);
    RunScene("main.2", "twin triangles", TwinTriangles, main);
    RunScene("main.3", "rippling greets", RipplingGreets, main);
    RunScene("main.4", "orbit dot cloud", OrbitDotCloud, main);
    RunScene("main.5", "wavy cross", WavyCross, main);
    RunScene("main.6", "knot", Knot, main);
    RunScene("main.7", "scattered words", ScatteredWords, main);
    RunScene("main.8", "two objects over the water", TwoObjects, main);

    // The knot went with its scene; the frame synchronisation stays for the closing part.
    FreeObject(TroxObject);
    FreeObject(TabletObject);
    ModuleStop(mainModule);
    ModuleFree(mainModule);
    // Nothing after the main part draws with its font.
    FreeFont(main.MainFont);
}
