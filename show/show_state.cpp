// The show's reset: each record assigned afresh, each single value set back.
#include "show/show_state.h"

#include "base/random.h"
#include "engine3d/renderer.h"
#include "graphics/graphics_state.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/scene.h"
#include "sound/music.h"

void ResetShow() {
    StopFrameCount();
    FrameCount = 0;
    Graphics = GraphicsState{};
    Renderer = RendererSettings{};
    RandomSeed = 0;
    PlayerInfo = PlayerInfoRecord{};
    EmptyKeyBuffer();
    ResetScore();
}
