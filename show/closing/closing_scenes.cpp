// The closing part's scenes: the credits beside the picture, the two fades, the title page.
// They run on frame counts alone; nothing here reads the player.
#include <cstdint>

#include "graphics/palette.h"
#include "graphics/vesa.h"
#include "show/closing/closing_formulas.h"
#include "show/closing/closing_locals.h"
#include "show/closing/credits_drawing.h"
#include "show/frame_count.h"
#include "show/scene.h"

void Credits(ClosingLocals& closing) {
    do {
        // 1.-2. the picture's colour for this scroll position
        const PictureTone tone = CreditsPictureTone(closing.ScrollPos);
        if (tone.Set) SetPaletteTone(240, tone.Saturation, tone.Brightness, 0);
        if (closing.ScrollPos == 128) MarkTurn("colour comes in");
        if (closing.ScrollPos == 254) MarkTurn("colour fully in");
        if (closing.ScrollPos == 45 * 26) MarkTurn("greetings come up"); // line 26 enters
        // 3.-4. draw the credit lines over the picture
        DrawCreditLines(closing.ScrollPos, closing.ClosingFont);
        // 5. scroll with FrameCount, a pixel every two frames
        closing.ScrollPos = static_cast<uint16_t>(FrameCount / 2);
        EndPass();
        // 6. until a key, or the scroll passes 2720
    } while (!(KeyWaiting() || closing.ScrollPos > 2720));
}

void Fades(ClosingLocals&) {
    // 1. colour drains to grey over 250 frames
    MarkTurn("colour drains to grey");
    FrameCount = 0;
    do {
        SetPaletteTone(240, static_cast<uint8_t>(255 - FrameCount), 63, 0);
        EndPass();
    } while (!(FrameCount > 250));
    // 2. grey sinks to black over 250 frames
    MarkTurn("grey sinks to black");
    FrameCount = 0;
    do {
        SetPaletteTone(240, 0, static_cast<uint8_t>(63 - FrameCount / 4), 0);
        EndPass();
    } while (!(FrameCount > 250));
}

void TitlePage(ClosingLocals& closing) {
    // 1. clear the 640 x 480 screen
    InitVesa();
    // 2. the font's colours black
    SetFontPalette(closing.ClosingFont, 16, 0.0);
    // 3. draw the title lines
    DrawTitleLines(closing.ClosingFont);
    // 4. the title fades in over 250 frames
    MarkTurn("title fades in");
    FrameCount = 0;
    do {
        SetFontPalette(closing.ClosingFont, 16, FrameCount / 255.0);
        EndPass();
    } while (!(FrameCount > 250));
    // 5. the title holds for 630 frames
    MarkTurn("title holds");
    FrameCount = 0;
    while (!(FrameCount > 630))
        WaitFrame();
    EndPass(); // the hold is one long pass: each pass of the fade-out shows one frame
    // 6. the title fades out over 250 frames
    MarkTurn("title fades out");
    FrameCount = 0;
    do {
        SetFontPalette(closing.ClosingFont, 16, 1 - FrameCount / 255.0);
        EndPass();
    } while (!(FrameCount > 250));
}
