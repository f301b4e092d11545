// The main part's scattered words, and the two objects over the turning water.
#include "assets/font.h"
#include "assets/pcx.h"
#include "base/random.h"
#include "effects/blur_zoom.h"
#include "effects/rotozoom.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/main/main_locals.h"
#include "show/main/word_table.h"
#include "show/scene.h"

void SetUpScatteredWords(MainLocals& main) {
    // 1. seed the random generator: the draws of this scene and the next are the same in every run
    RandomSeed = 10;
    // 2. colours 0..32 take the font's own colours
    SetFontPalette(main.MainFont, 32, 1.0);
}

void ScatteredWords(MainLocals& main) {
    SetUpScatteredWords(main);
    do {
        // 1. clear Page3
        ClearPage(Page3);
        // 2. one pass per two display frames: the frames in between are waited out
        while (FrameCount / 2 == main.LastHalfFrame) {
            ClearPage(Page3);
            WaitFrame();
        }
        // 3. take the half-frame
        main.LastHalfFrame = static_cast<uint16_t>(FrameCount / 2);
        // 4. the chance of a word, from the previous pass's fetch (the knot's last pass, in the
        // first)
        main.WordChance = WordChanceAt(main.Info->Position, main.Info->Row);
        // 5. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 6. the words fade to black during position 48
        if (main.Info->Position == 48) {
            MarkTurn("words fade");
            SetFontPalette(main.MainFont, 32, 1 - main.Info->Row / 63.0);
        }
        // 7. maybe draw a word: the chance grows with the rows since position 40; r is always
        // drawn. The text is not clipped: a word near the right edge runs on into the next rows,
        // and whatever the font's size, every write stays inside Page1's 64 KiB block (offsets wrap
        // at 16 bits, and those from 64000 on are dropped).
        const ScatterDraw draw = DrawScatter(main.WordChance);
        if (draw.Drawn)
            DrawText(draw.X, draw.Y, WordTable[draw.Word], main.MainFont, Page1, false, 0);
        // 8. blur Page1 diagonally
        DiagonalBlurPage(Page1);
        // 9. show Page1
        CopyPage(Page1, Screen);
        // 10. zoom Page1 into Page2 by a fixed 128/120 about the screen centre
        ZoomPage(Page1, Page2, 120, 160, 100);
        // 11. keep the zoomed picture in Page1
        CopyPage(Page2, Page1);
        EndPass();
        // 12. until position 50 or a key
    } while (!(main.Info->Position > 49 || KeyWaiting()));
}

void SetUpTwoObjects(MainLocals& main) {
    // 1. which way the rows turn the water
    main.RowDirection = RowDirections();
    // 2. the environment map, its pixels moved up by 128, its palette loaded from entry 128 on
    LoadPicture(Page3, "abst3.pcx", 255, 128);
    // 3. colours 128..192 the map tinted warm, 192..255 and 0 tinted cool: the two banks the
    // faces alternate between in shading mode 8.
    SetPaletteTint(64, 90, 80, 30, 128);
    SetPaletteTint(64, 50, 60, 60, 192);
    // 4. the water texture, colours 0..64
    LoadPicture(Page2, "water4.pcx", 64, 0);
    // 5. the Gouraud ramp, from white down to dark red
    for (uint8_t i = 0; i < 64; ++i)
        SetColor(static_cast<uint8_t>(64 + i), static_cast<uint8_t>(63 - i / 2),
                 static_cast<uint8_t>(63 - i), static_cast<uint8_t>(63 - i));
    // 6. the water's first angle; both objects at the centre
    main.TurnPhase = 10000;
    main.LastDirection = 1;
    for (Object3D* object : {&main.TroxObject, &main.TabletObject}) {
        object->CentreX = 160;
        object->CentreY = 100;
    }
}

void TwoObjects(MainLocals& main) {
    SetUpTwoObjects(main);
    do {
        // 1. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 2. the shading mode and the rows' direction
        if (main.Info->Position < 55) {
            ShadingMode = 1; // Gouraud
        } else {
            MarkTurn("shading mode 8");
            ShadingMode = 8; // environment-mapped, alternating colour banks
        }
        const int16_t direction = RowDirectionAt(main.RowDirection, main.Info->Row);
        // 3. at rows 27 and 59 the water takes a new random, darker tint
        if (main.LastDirection != direction) {
            const uint16_t red = Random(53);
            const uint16_t green = Random(33);
            const uint16_t blue = Random(43);
            SetPaletteTint(64, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                           static_cast<uint8_t>(blue), 0);
            main.LastDirection = direction;
        }
        // 4. the water turns one way or the other with the rows, 4 steps a display frame
        if (main.LastFrame != FrameCount) main.TurnPhase += 4 * direction;
        main.LastFrame = FrameCount;
        // 5. turn the water into Page1
        const WaterView water = WaterViewAt(main.TurnPhase, FrameCount);
        RotoZoom(Page2, Page1, water.Angle, water.Scale, water.CentreX, water.CentreY);
        // 6. turn the objects
        const TurnAngles angles = ObjectAnglesAt(FrameCount);
        for (Object3D* object : {&main.TroxObject, &main.TabletObject}) {
            object->AngleZ = angles.Z;
            object->AngleY = angles.Y;
            object->AngleX = angles.X;
        }
        // 7. draw the trox object during rows 27..58, the tablet during the others
        if (direction < 0)
            DrawObject(main.TroxObject, Page1, Page3);
        else
            DrawObject(main.TabletObject, Page1, Page3);
        // 8. at position 65 four black wedges close in from the edges, meeting at row 32
        if (main.Info->Position == 65) {
            MarkTurn("wedges close");
            for (const ScreenTriangle& wedge : ClosingWedges(main.Info->Row / 32.0))
                FillTriangle(wedge, 0, Page1);
        }
        // 9. wait for the retrace: the one main-part scene paced by the display
        WaitRetrace();
        // 10. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 11. until a key, or position 65 past row 32
    } while (!(KeyWaiting() || (main.Info->Position == 65 && main.Info->Row > 32)));
}
