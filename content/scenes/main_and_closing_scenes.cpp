// Main scene 8 and the closing credits on the stage.
#include "content/scenes/main_and_closing_scenes.h"

#include <algorithm>
#include <cmath>

#include "assets/font.h"
#include "base/random.h"
#include "base/tables.h"
#include "content/scenes/stage.h"
#include "effects/blur_zoom.h"
#include "effects/palette_effects.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "engine3d/renderer.h"
#include "graphics/palette.h"
#include "graphics/vesa.h"
#include "show/closing/credits_drawing.h"

namespace content {

void DrawGreetsFrame(const FontRecord& font, const std::string& word, uint16_t frameCount,
                     uint8_t level) {
    if (!word.empty())
        DrawText(static_cast<int16_t>(160 - TextWidth(word, font) / 2), 90, word, font, Page1, true,
                 0);
    RippleCopy(frameCount, Page1, Page2);
    CrossFadePalette(level);
    CopyPage(Page2, Screen);
    BlurPage(Page2);
    ZoomPage(Page2, Page1, 120, 160, 100);
}

void DrawScatteredWordsPass(const FontRecord& font, const std::vector<std::string>& pool) {
    ClearPage(Page3);
    // The value is discarded; the call only advances the random sequence before the place and the
    // word are drawn.
    Random(130);
    const auto x = static_cast<int16_t>(Random(319));
    const auto y = static_cast<int16_t>(Random(169) + 2);
    const uint16_t k = Random(static_cast<uint16_t>(pool.size()));
    // The show draws unclipped; the stage clips, so that a long word at the right edge cannot run
    // past the page.
    DrawText(x, y, pool[k], font, Page1, true, 0);
    DiagonalBlurPage(Page1);
    CopyPage(Page1, Screen);
    ZoomPage(Page1, Page2, 120, 160, 100);
    CopyPage(Page2, Page1);
}

void DrawObjectsFrame(Object3D& object, uint32_t frameCount, bool mode8) {
    const uint32_t f = frameCount;
    ShadingMode = mode8 ? 8 : 1;
    // f % 157 keeps the phase between 10000 and 10624, so the turn repeats every 157 frames; for
    // example, f = 200 gives 10000 + 4 * 43 = 10172. The zoom swings between 0.4 and 1.8 with
    // sin(f / 70).
    const int32_t turnPhase = 10000 + 4 * static_cast<int32_t>(f % 157);
    RotoZoom(Page2, Page1, static_cast<int16_t>(turnPhase % 65536), std::sin(f / 70.0) * 0.7 + 1.1,
             static_cast<int16_t>(SinTable[(2 * f) % 628] / 5 + 160),
             static_cast<int16_t>(CosTable[(4 * f) % 628] / 5 + 100));
    // The three angles turn at speeds of 3, 2 and 1 steps a frame, each wrapped at 628 like the
    // table indices above.
    object.AngleZ = static_cast<int16_t>((3 * f) % 628);
    object.AngleY = static_cast<int16_t>((2 * f) % 628);
    object.AngleX = static_cast<int16_t>(f % 628);
    object.CentreX = 160;
    object.CentreY = 100;
    DrawObject(object, Page1, Page3);
    CopyPage(Page1, Screen);
}

// Every call reloads the font and the picture and sets the palette again before drawing, so the
// result does not depend on an earlier call.
void DrawCreditsFrame(uint16_t scrollPos) {
    FontRecord font;
    LoadStageFont(font, "qim.fnt", 239);
    InitVesa();
    LoadStageVesaPicture("dragon5.pcx", 240, 0);
    SetFontPalette(font, 16, 1.0);
    // The colour as the scroll leaves it from ScrollPos 255 on, or the grey rise before.
    if (scrollPos < 127) SetPaletteTone(240, 0, static_cast<uint8_t>(scrollPos / 2), 0);
    // The clamp freezes the colour from 254 on. For example, 200 gives 2 * 72 = 144, and any
    // position from 254 up gives 2 * 126 = 252.
    const int colourPos = std::min<int>(scrollPos, 254);
    if (colourPos > 127) SetPaletteTone(240, static_cast<uint8_t>(2 * (colourPos - 128)), 63, 0);
    DrawCreditLines(scrollPos, font);
}

// This reloads the font and resets the palette as the credits frame does, but it loads no picture.
void DrawClosingTitle() {
    FontRecord font;
    LoadStageFont(font, "qim.fnt", 239);
    InitVesa();
    SetFontPalette(font, 16, 1.0);
    DrawTitleLines(font);
}

} // namespace content
