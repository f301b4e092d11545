// The main part's first scenes: the spinning triangle and the twin triangles in a feedback zoom.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/blur_zoom.h"
#include "effects/palette_effects.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/main/main_locals.h"
#include "show/scene.h"

void SpinningTriangle(MainLocals& main) {
    // Set-up: colours 0..63 rise from black through violet to a pale blue-white, so that the
    // blur's averaging of colour indices looks like blurring.
    // 1. colours 0..31: black to violet
    for (uint8_t i = 0; i < 32; ++i)
        SetColor(i, static_cast<uint8_t>(i / 2), 0, i);
    // 2. colours 32..63: violet to pale blue-white
    for (uint8_t i = 0; i < 32; ++i)
        SetColor(static_cast<uint8_t>(32 + i), static_cast<uint8_t>(i + 16),
                 static_cast<uint8_t>(2 * i), static_cast<uint8_t>(i + 32));
    do {
        // 1. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 2. take the frame time
        main.FrameTime = FrameCount;
        // 3. the spin angle wanders with time
        main.SpinAngle = WanderingSpin(main.FrameTime);
        // 4. draw the arrowhead of colour 43 at the centre into Page1
        FillTriangle(ArrowHead(main.SpinAngle, 0.0, 40, 160, 100), 43, Page1);
        // 5. blur Page1
        BlurPage(Page1);
        // 6. zoom Page1 into Page2 about a point circling the centre
        const ScreenPoint centre = PolarPoint(main.SpinAngle, 80, 70, 160, 100);
        ZoomPage(Page1, Page2, BreathingZoom(FrameCount), static_cast<uint16_t>(centre.X),
                 static_cast<uint16_t>(centre.Y));
        // 7. keep the zoomed picture in Page1
        CopyPage(Page2, Page1);
        // 8. show Page2
        CopyPage(Page2, Screen);
        EndPass();
        // 9. until position 9 or a key
    } while (!(main.Info->Position > 8 || KeyWaiting()));
}

void TwinTriangles(MainLocals& main) {
    // Set-up (the display still shows the spinning triangle's last frame).
    // 1. the cross-fade palettes: yellow-red to blue-white
    for (uint8_t i = 0; i < 64; ++i) {
        FadeFrom[i] = {63, static_cast<uint8_t>(63 - i), 0};
        FadeTo[i] = {static_cast<uint8_t>(63 - i), static_cast<uint8_t>(63 - i), 63};
    }
    // 2. the sway starts at the centre
    main.SwayX = 0;
    main.SwayY = 0;
    do {
        // 1. fetch the player's position
        PlayerGetInfo(Player, main.Info);
        // 2. channel 2's volume meter
        main.BarLevel = main.Info->Channels[2].VolumeBar;
        // 3. cross-fade the palette by the meter
        CrossFadePalette(static_cast<uint8_t>(main.BarLevel));
        // 4. the background flashes grey with the beat. Departure: a full-volume note gives
        // 64, which the DAC's 6 bits would show as black for a tick; it is shown as 63.
        const auto grey = static_cast<uint8_t>(std::min<uint16_t>(main.BarLevel, 63));
        SetColor(0, grey, grey, grey);
        // 5. take the frame time; the spin angle
        main.FrameTime = FrameCount;
        main.SpinAngle = TwinSpin(main.FrameTime);
        // 6. draw the bright arrowhead, its colour by the meter
        const int centreX = main.SwayX + 160, centreY = main.SwayY + 100;
        FillTriangle(ArrowHead(main.SpinAngle, 0.0, 50, centreX, centreY),
                     static_cast<uint8_t>(main.BarLevel / 2 + 32), Page1);
        // 7. draw the dark arrowhead opposite it
        FillTriangle(ArrowHead(main.SpinAngle, std::numbers::pi, 50, centreX, centreY), 16, Page1);
        // 8. the sway: held at the centre through position 14, then a Lissajous figure from
        // the centre; the new offsets move the zoom at once and the triangles from the next
        // pass.
        if (main.Info->Position <= 14) {
            main.SwayStart = FrameCount;
            main.SwayX = 0;
            main.SwayY = 0;
        } else {
            MarkTurn("sway begins");
            const SwayOffset sway = SwayAt(FrameCount - main.SwayStart);
            main.SwayX = sway.X;
            main.SwayY = sway.Y;
        }
        // 9. blur Page1 diagonally
        DiagonalBlurPage(Page1);
        // 10. zoom Page1 into Page2 about the swaying centre
        ZoomPage(Page1, Page2, TwinZoom(main.FrameTime), static_cast<uint16_t>(main.SwayX + 160),
                 static_cast<uint16_t>(main.SwayY + 100));
        // 11. show Page1: this scene shows the blurred picture before the zoom
        CopyPage(Page1, Screen);
        // 12. keep the zoomed picture in Page1
        CopyPage(Page2, Page1);
        EndPass();
        // 13. until position 19 or a key
    } while (!(main.Info->Position > 18 || KeyWaiting()));
    // Clean-up.
    ClearPage(Page1);
    ClearPage(Page2);
    ClearPage(Screen);
    SetColor(0, 0, 0, 0);
}
