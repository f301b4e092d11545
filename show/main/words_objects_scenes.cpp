// The main part's scattered words, and the two objects over the turning water.
#include "graphics/surface.h"
#include "show/main/main_locals.h"
#include "show/scene.h"

void ScatteredWords(MainLocals& main) {
    do {
        // 5.
        PlayerGetInfo(Player, main.Info);
        EndPass();
        // 12.
    } while (!(main.Info->Position > 49 || KeyWaiting()));
}

void TwoObjects(MainLocals& main) {
    do {
        // 1.
        PlayerGetInfo(Player, main.Info);
        // 9.
        WaitRetrace();
        EndPass();
        // 11.
    } while (!(KeyWaiting() || (main.Info->Position == 65 && main.Info->Row > 32)));
}
