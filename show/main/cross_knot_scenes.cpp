// The main part's wavy rotating cross and the knot.
#include "engine3d/object3d.h"
#include "show/main/main_locals.h"
#include "show/scene.h"
#include "show/show_state.h"

void WavyCross(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 6.
    } while (!(main.Info->Position > 39 || KeyWaiting()));
}

void Knot(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 8.
    } while (!(main.Info->Position > 44 || KeyWaiting()));
    // Clean-up.
    FreeObject(KnotObject);
}
