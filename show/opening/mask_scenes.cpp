// The opening's mask scenes and the flight into the room.
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

void MaskBehindShutter(OpeningLocals& opening) {
    do {
        // 10.
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(opening.Info->Position > 18 || KeyWaiting()));
}

void LitMask(OpeningLocals& opening) {
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(opening.Info->Position > 21 || KeyWaiting()));
}

void FlightIntoRoom(OpeningLocals& opening) {
    // 2.
    opening.T = FrameCount;
    // 3.
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (!(KeyWaiting() || (opening.Info->Position == 22 && opening.Info->Row > 32)));
    // 4.
    FreeObject(opening.MaskObject);
}
