// The main part's wavy rotating cross and the knot.
#include "assets/pcx.h"
#include "effects/blur_zoom.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/main/main_locals.h"
#include "show/scene.h"

void WavyCross(MainLocals& main) {
    // Set-up (every Page is clear).
    // 1. a cross of colour 12 in Page2: rows 60..68 across columns 0..150 and columns 60..68
    // down rows 0..150. It spans the whole rotozoom tile, so its copies join into a lattice.
    for (uint16_t i = 60; i <= 68; ++i) {
        HLine(0, 150, i, 12, Page2);
        VLine(0, 150, i, 12, Page2);
    }
    // 2. colours 0..25: black to violet
    for (uint8_t i = 0; i <= 25; ++i)
        SetColor(i, i, static_cast<uint8_t>(i / 2), static_cast<uint8_t>(2 * i));
    do {
        // 1. fetch the player's position; take the frame time
        PlayerGetInfo(Player, main.Info);
        main.FrameTime = FrameCount;
        if (!CrossDrawn(main.Info->Position, main.Info->Row)) {
            // 2. the last rows ripple the picture away
            MarkTurn("cross ripples");
            RippleCopy(static_cast<uint16_t>(FrameCount), Page1, Page2);
            CopyPage(Page2, Page1);
        } else {
            // 3. turn the wavy cross into Page1; colour 0 around it is transparent, so the
            // blurred previous frame shows between the bars
            const WavyView view = WavyCrossAt(main.FrameTime);
            WavyRotoZoom(Page2, Page1, view.Angle, view.Scale, view.CentreX, view.CentreY,
                         view.Phase);
        }
        // 4. blur Page1
        BlurPage(Page1);
        // 5. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 6. until position 40 or a key
    } while (!(main.Info->Position > 39 || KeyWaiting()));
    // Clean-up.
    ClearPage(Page2);
    ClearPage(Page1);
    ClearPage(Screen);
    LoadPicture(Page3, "stone2.pcx", 18, 0);
    ShadingMode = 2; // environment-mapped
}

void Knot(MainLocals& main) {
    do {
        // 1. fetch the player's position; take the frame time
        PlayerGetInfo(Player, main.Info);
        main.FrameTime = FrameCount;
        // 2. the stone's sixteen darkest colours become soft ramps that breathe
        for (uint8_t i = 0; i < 16; ++i) {
            const Rgb6 c = StoneColour(i, main.FrameTime);
            SetColor(i, c.R, c.G, c.B);
        }
        // 3. turn the knot and centre it
        const TurnAngles angles = KnotAngles(main.FrameTime);
        main.KnotObject.AngleX = angles.X;
        main.KnotObject.AngleY = angles.Y;
        main.KnotObject.AngleZ = angles.Z;
        main.KnotObject.CentreX = 160;
        main.KnotObject.CentreY = 100;
        if (!KnotDrawn(main.Info->Position, main.Info->Row)) {
            // 4. the last rows ripple the picture away
            MarkTurn("knot ripples");
            RippleCopy(static_cast<uint16_t>(FrameCount), Page1, Page2);
            CopyPage(Page2, Page1);
        } else {
            // 5. draw the knot, the stone picture as its environment map
            DrawObject(main.KnotObject, Page1, Page3);
        }
        // 6. blur Page1
        BlurPage(Page1);
        // 7. show Page1
        CopyPage(Page1, Screen);
        EndPass();
        // 8. until position 45 or a key
    } while (!(main.Info->Position > 44 || KeyWaiting()));
    // Clean-up.
    FreeObject(main.KnotObject);
}
