// The main part's first scenes: the spinning triangle and the twin triangles in a feedback zoom.
#include "show/main/main_locals.h"
#include "show/scene.h"

void SpinningTriangle(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 9.
    } while (!(main.Info->Position > 8 || KeyWaiting()));
}

void TwinTriangles(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 13.
    } while (!(main.Info->Position > 18 || KeyWaiting()));
}
