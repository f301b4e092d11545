// The opening's first scenes: the title picture, the title scroll and the logo.
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

void TitlePicture(OpeningLocals&) {
    // 5. Timed by FrameCount alone; the keyboard is not looked at.
    FrameCount = 0;
    do {
        WaitRetrace();
        EndPass();
    } while (FrameCount <= 361);
}

void TitleScroll(OpeningLocals& opening) {
    // 5.
    opening.OpeningModule = ModuleLoad("seele.s3m", S3mPlayer);
    ModulePlay(opening.OpeningModule, 0);
    // 7.
    PlayerSetPosition(Player, 0);
    FrameCount = 0;
    // 8.
    do {
        PlayerGetInfo(Player, opening.Info);
        WaitRetrace();
        EndPass();
    } while (!(KeyWaiting() || (opening.Info->Position == 3 && opening.Info->Row > 62) ||
               opening.Info->Position > 3));
}

void Logo(OpeningLocals& opening) {
    // 3.
    PlayerGetInfo(Player, opening.Info);
    // 4.
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (opening.Info->Position <= 4 && !KeyWaiting());
    // 5.
    do {
        PlayerGetInfo(Player, opening.Info);
        EndPass();
    } while (opening.Info->Position <= 5 && !KeyWaiting());
}
