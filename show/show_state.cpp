// The show's reset.
#include "show/show_state.h"

#include "base/random.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/scene.h"
#include "sound/music.h"

void ResetShow() {
    FrameCount = 0;
    FramesShown = 0;
    RandomSeed = 0;
    PlayerInfo = PlayerInfoRecord{};
    while (KeyPressed())
        ReadKey();
    ShadingMode = 0;
    FaceFraction = 1.0;
    SkipLastFace = false;
    ResetScore();
}
