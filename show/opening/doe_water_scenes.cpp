// The opening's doe under the departing logo, and the water kaleidoscope.
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

void DoeUnderLogo(OpeningLocals& opening) {
    // 1.
    opening.T = FrameCount;
    // 2.
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(KeyWaiting() || (opening.Info->Position == 9 && opening.Info->Row > 50)));
    // 3.
    FreeObject(opening.DoeObject);
}

void WaterKaleidoscope(OpeningLocals& opening) {
    // 5.
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(KeyWaiting() || opening.Info->Position > 14));
}
