// Main scene 8 and the closing credits on the stage.
#include "content/scenes/main_and_closing_scenes.h"

#include <algorithm>
#include <cmath>

#include "assets/font.h"
#include "assets/vesa_text.h"
#include "base/tables.h"
#include "content/scenes/stage.h"
#include "effects/rotozoom.h"
#include "engine3d/renderer.h"
#include "graphics/palette.h"
#include "graphics/vesa.h"

namespace content {

void SetUpObjectsScene() {
    ClearPage(Page1);
    ClearPage(Page2);
    ClearPage(Page3);
    LoadStagePicture(Page3, "abst3.pcx", 255, 128);
    SetPaletteTint(64, 90, 80, 30, 128);
    SetPaletteTint(64, 50, 60, 60, 192);
    LoadStagePicture(Page2, "water4.pcx", 64, 0);
    for (int i = 0; i < 64; ++i)
        SetColor(static_cast<uint8_t>(64 + i), static_cast<uint8_t>(63 - i / 2),
                 static_cast<uint8_t>(63 - i), static_cast<uint8_t>(63 - i));
    // One of the darker random tints the scene gives the water at rows 27 and 59.
    SetPaletteTint(64, 26, 16, 30, 0);
}

void DrawObjectsFrame(Object3D& object, uint32_t frameCount, bool mode8) {
    const uint32_t f = frameCount;
    ShadingMode = mode8 ? 8 : 1;
    const int32_t turnPhase = 10000 + 4 * static_cast<int32_t>(f % 157);
    RotoZoom(Page2, Page1, static_cast<int16_t>(turnPhase % 65536), std::sin(f / 70.0) * 0.7 + 1.1,
             static_cast<int16_t>(SinTable[(2 * f) % 628] / 5 + 160),
             static_cast<int16_t>(CosTable[(4 * f) % 628] / 5 + 100));
    object.AngleZ = static_cast<int16_t>((3 * f) % 628);
    object.AngleY = static_cast<int16_t>((2 * f) % 628);
    object.AngleX = static_cast<int16_t>(f % 628);
    object.CentreX = 160;
    object.CentreY = 100;
    DrawObject(object, Page1, Page3);
    CopyPage(Page1, Screen);
}

void DrawCreditsFrame(const std::vector<std::string>& lines, uint16_t scrollPos) {
    FontRecord font;
    LoadStageFont(font, "qim.fnt", 239);
    InitVesa();
    LoadStageVesaPicture("dragon5.pcx", 240, 0);
    SetFontPalette(font, 16, 1.0);
    // The colour as the scroll leaves it from ScrollPos 255 on, or the grey rise before.
    if (scrollPos < 127) SetPaletteTone(240, 0, static_cast<uint8_t>(scrollPos / 2), 0);
    const int colourPos = std::min<int>(scrollPos, 254);
    if (colourPos > 127) SetPaletteTone(240, static_cast<uint8_t>(2 * (colourPos - 128)), 63, 0);
    const int lastLine = scrollPos / 45;
    const int firstLine = scrollPos < 520 ? 1 : std::max(1, (scrollPos - 520) / 45);
    for (int n = firstLine; n <= lastLine && n <= static_cast<int>(lines.size()); ++n) {
        const std::string& text = lines[static_cast<size_t>(n - 1)];
        VesaDrawTextRows(static_cast<int16_t>(530 - TextWidth(text, font) / 2),
                         static_cast<int16_t>(45 * n + 480 - scrollPos), text, font, true);
    }
}

} // namespace content
