// The main part's rippling greeting words and the orbit-dot cloud.
#include "show/main/main_locals.h"
#include "show/scene.h"

void RipplingGreets(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 9.
    } while (!(main.Info->Position > 28 || KeyWaiting()));
}

void OrbitDotCloud(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 6.
    } while (!(KeyWaiting() || main.Info->Position > 33));
}
