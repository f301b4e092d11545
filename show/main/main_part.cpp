// The main part: its set-up, its scenes in order and its clean-up.
#include "show/main/main_part.h"

#include "show/frame_count.h"
#include "sound/music.h"

namespace {
constexpr SceneEntry<MainLocals> Scenes[] = {
    {"main.1", "spinning triangle", SpinningTriangle},
    {"main.2", "twin triangles", TwinTriangles},
    {"main.3", "rippling greets", RipplingGreets},
    {"main.4", "orbit dot cloud", OrbitDotCloud},
    // The orbit dot cloud clears every page and the screen as it ends.
    {"main.5", "wavy cross", WavyCross, Pictures::Afresh},
    {"main.6", "knot", Knot},
    {"main.7", "scattered words", ScatteredWords},
    {"main.8", "two objects over the water", TwoObjects},
};

void SetUp(MainLocals& main) {
    // 1. load the three objects
    LoadObject(main.TroxObject, "trox.o3d", 626);
    LoadObject(main.TabletObject, "tablet.o3d", 326);
    LoadObject(main.KnotObject, "knot.o3d", 70);
    // 2. start the frame count
    StartFrameCount();
    // 3. load and play just.s3m from its start
    main.MainModule = ModuleLoad("just.s3m", S3mPlayer);
    ModulePlay(main.MainModule, 0);
    PlayerSetPosition(Player, 0);
    FrameCount = 0;
}

void CleanUp(MainLocals& main) {
    // 1. free the trox and tablet objects (the knot went with its scene; the frame count stays for
    // the closing part)
    FreeObject(main.TroxObject);
    FreeObject(main.TabletObject);
    // 2. stop and free the module
    ModuleStop(main.MainModule);
    ModuleFree(main.MainModule);
    main.MainModule = nullptr;
    // 3. free the font: nothing after the main part draws with it
    FreeFont(main.MainFont);
}
} // namespace

const std::span<const SceneEntry<MainLocals>> MainScenes = Scenes;

void MainPart() {
    RunPart(SetUp, MainScenes, CleanUp, &MainLocals::MainModule);
}
