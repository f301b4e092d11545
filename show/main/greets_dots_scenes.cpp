// The main part's rippling greeting words and the orbit-dot cloud.
#include <cmath>

#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "effects/orbit_dots.h"
#include "effects/palette_effects.h"
#include "effects/ripple_scroll.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/main/main_locals.h"
#include "show/main/word_table.h"
#include "show/scene.h"

void SetUpRipplingGreets(MainLocals& main) {
    // 1. build the ripple tables
    BuildRippleTables();
    // 2. load the font qim.fnt at colour 0
    main.MainFont.Name = "qim.fnt";
    LoadFont(main.MainFont, 0);
    // 3. a grey ramp for loud notes
    for (uint8_t i = 0; i < 64; ++i) {
        const auto c = static_cast<uint8_t>(2 * i);
        FadeTo[i] = {c, c, c};
    }
    // 4. a red ramp for silence
    for (uint8_t i = 0; i < 64; ++i)
        FadeFrom[i] = {static_cast<uint8_t>(2 * i), 0, 0};
    // 5. colours 0..63: black to pale yellow
    for (uint8_t i = 0; i < 64; ++i)
        SetColor(i, static_cast<uint8_t>(2 * i), static_cast<uint8_t>(2 * i), i);
    // 6. clear the Pages
    ClearPage(Page1);
    ClearPage(Page3);
    ClearPage(Page2);
}

void RipplingGreets(MainLocals& main) {
    SetUpRipplingGreets(main);
    do {
        // 1. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 2. the rows since position 20 began
        main.WordRow = WordRowAt(main.Info->Position, main.Info->Row);
        // 3. one word per 35 rows from position 20 row 0, centred on column 160 with its top
        // at row 90; none before (the unsigned WordRow is huge) and none from WordRow 540.
        const int word = GreetingWord(main.WordRow);
        if (word >= 0) {
            MarkTurn("words begin");
            const std::string_view text = WordTable[static_cast<size_t>(word)];
            DrawText(static_cast<int16_t>(160 - TextWidth(text, main.MainFont) / 2), 90, text,
                     main.MainFont, Page1, true, 0);
        } else if (main.WordRow < 0x8000) {
            MarkTurn("words end");
        }
        // 4. ripple Page1 into Page2
        RippleCopy(static_cast<uint16_t>(FrameCount), Page1, Page2);
        // 5. cross-fade the palette by channel 2's volume meter
        main.BarLevel = main.Info->Channels[2].VolumeBar;
        CrossFadePalette(static_cast<uint8_t>(main.BarLevel));
        // 6. show Page2
        CopyPage(Page2, Screen);
        // 7. blur Page2
        BlurPage(Page2);
        // 8. zoom Page2 into Page1 by a fixed 128/120 about the screen centre
        ZoomPage(Page2, Page1, 120, 160, 100);
        EndPass();
        // 9. until position 29 or a key
    } while (!(main.Info->Position > 28 || KeyWaiting()));
    // Clean-up: the glow palette for the orbit dots, loaded at a retrace. Nothing is cleared:
    // the dots start on the greeting's last picture in the new colours.
    BuildGlowPalette();
}

void OrbitDotCloud(MainLocals& main) {
    do {
        // 1. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 2. the point that steers the orbit
        main.OrbitX = std::cos(FrameCount / 42.0) * 3;
        main.OrbitY = std::sin(FrameCount / 60.0) * 3;
        // 3. draw the dots; none from position 33 row 49 on, so the cloud fades in the blur
        if (DotsDrawn(main.Info->Position, main.Info->Row))
            OrbitDots(main.OrbitX, main.OrbitY, static_cast<uint16_t>(FrameCount));
        else
            MarkTurn("dots stop");
        // 4. blur Page1
        BlurPage(Page1);
        // 5. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 6. until a key or position 34
    } while (!(KeyWaiting() || main.Info->Position > 33));
    // Clean-up.
    ClearPage(Page1);
    ClearPage(Screen);
    ClearPage(Page2);
    ClearPage(Page3);
    ClearPage(Page1);
}
