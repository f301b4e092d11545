// The main part's scene sequence.
#include "show/main/main_part.h"

#include "graphics/surface.h"
#include "show/keyboard.h"
#include "show/show_state.h"
#include "sound/music.h"

void MainPartScenes() {
    // The scenes follow the module until position 65, row 33.
    PlayerInfoRecord* info = nullptr;
    do {
        PlayerGetInfo(Player, info);
        WaitRetrace();
    } while (!KeyPressed() && !(info->Position == 65 && info->Row > 32) && info->Position <= 65);
    FreeObject(KnotObject);
}
