// The opening's doe under the departing logo, and the water kaleidoscope.
#include "assets/pcx.h"
#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "effects/rotozoom.h"
#include "engine3d/renderer.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/frame_count.h"
#include "show/opening/opening_formulas.h"
#include "show/opening/opening_locals.h"
#include "show/scene.h"

#include <cstring>

namespace {
// Frames since Mark, as a 32-bit signed number; FrameCount is read afresh at each call.
int32_t FramesSince(uint32_t mark) {
    return static_cast<int32_t>(FrameCount - mark);
}

// Puts every non-zero byte of Layer over Picture: colour 0 of the layer is transparent.
// Eight bytes at a time: a byte's top bit, after adding 0x7F to its low seven bits and or-ing
// in the byte, says whether it is non-zero (no carry crosses into the next byte), and spreads
// into a whole-byte mask that picks the layer's byte or the picture's.
void OverlayLayer(Surface layer, Surface picture) {
    constexpr uint64_t Low7 = 0x7F7F'7F7F'7F7F'7F7F;
    for (uint32_t offset = 0; offset < PageBytes; offset += 8) {
        uint64_t over = 0, under = 0;
        std::memcpy(&over, layer.Bytes + offset, 8);
        std::memcpy(&under, picture.Bytes + offset, 8);
        const uint64_t set = (((over & Low7) + Low7) | over) & ~Low7;
        const uint64_t mask = (set >> 7) * 0xFF;
        const uint64_t merged = (over & mask) | (under & ~mask);
        std::memcpy(picture.Bytes + offset, &merged, 8);
    }
}

// The mask of the shape: pixels of colour 254 become 128, all others 0.
void CutShapeMask(Surface target) {
    for (uint16_t x = 0; x <= 319; ++x) {
        for (uint16_t y = 0; y <= 199; ++y)
            PutPixel(x, y, GetPixel(x, y, target) == 254 ? 128 : 0, target);
    }
}
} // namespace

void DoeUnderLogo(OpeningLocals& opening) {
    // 1. environment-mapped shading; the start mark
    ShadingMode = 2;
    opening.MarkFrame = FrameCount;
    // 2. the doe under the logo
    do {
        // 2.1. read the frame count once, for the angles and the centre
        const uint32_t t = FrameCount;
        // 2.2. turn the doe
        const DoeAngles angles = DoeAnglesAt(t);
        opening.DoeObject.AngleX = angles.X;
        opening.DoeObject.AngleY = angles.Y;
        opening.DoeObject.AngleZ = angles.Z;
        // 2.3. the doe's vertical offset: each test reads the frames since the start afresh
        const int32_t firstElapsed = FramesSince(opening.MarkFrame);
        const int32_t secondElapsed = FramesSince(opening.MarkFrame);
        opening.DoeOffsetY = DoeOffset(firstElapsed, secondElapsed, opening.DoeOffsetY);
        if (secondElapsed > 980) MarkTurn("doe sinks");
        // 2.4. place the doe
        const DoeCentre centre = DoeCentreAt(t, opening.DoeOffsetY);
        opening.DoeObject.CentreX = centre.X;
        opening.DoeObject.CentreY = centre.Y;
        // 2.5. draw the doe into Page1
        DrawObject(opening.DoeObject, Page1, Page3);
        // 2.6. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        // 2.7. mark the frame of position 6
        if (opening.Info->Position == 6) opening.LastPosition6Frame = FrameCount;
        // 2.8. the logo in Page2: as it is, or flying away from position 7 on
        if (opening.Info->Position > 6) {
            MarkTurn("logo flies away");
            const int16_t z = FlightZoom(FrameCount, opening.LastPosition6Frame);
            if (z > 0) {
                ZoomPage(Page3, Page2, static_cast<uint16_t>(z), 160, 100);
                BlurPage(Page2);
            } else {
                ClearPage(Page2);
            }
        } else {
            CopyPage(Page3, Page2);
        }
        // 2.9. lay the logo over the doe
        OverlayLayer(Page2, Page1);
        // 2.10. show Page1 and clear it
        CopyPage(Page1, Screen);
        ClearPage(Page1);
        EndPass();
        // 2.11. until a key, or position 9 past row 50
    } while (!(KeyWaiting() || (opening.Info->Position == 9 && opening.Info->Row > 50)));
    // 3. free the doe
    FreeObject(opening.DoeObject);
}

void WaterKaleidoscope(OpeningLocals& opening) {
    // 1. load the shape odg.pcx into Page1
    LoadPicture(Page1, "odg.pcx", 0, 0);
    // 2. cut the shape's mask
    CutShapeMask(Page1);
    // 3. load the water water5.pcx into Page2 at colour 128
    LoadPicture(Page2, "water5.pcx", 127, 128);
    // 4. colours 0..127 a blue ramp, 128..255 a yellow one
    for (int i = 0; i <= 127; ++i) {
        const auto v = static_cast<uint8_t>(i);
        SetColor(v, v / 4, v / 4, v / 2);
    }
    for (int i = 0; i <= 127; ++i) {
        const auto v = static_cast<uint8_t>(i);
        SetColor(static_cast<uint8_t>(v + 128), v / 2, v / 2, v / 4);
    }
    // 5. the kaleidoscope. Every FrameCount is read where it is used.
    do {
        // 5.1. fetch the player's position
        PlayerGetInfo(Player, opening.Info);
        // 5.2. turn the water's quadrant into Page3, wavy
        WavyRotoQuadrant(Page2, Page3, static_cast<int16_t>(FrameCount / 4), 1.0, 160, 100,
                         static_cast<int16_t>(FrameCount / 2));
        // 5.3. mirror the quadrant into the other three
        MirrorQuadrants(Page3);
        // 5.4. from position 12 on, add the turning shape
        if (opening.Info->Position > 11) {
            MarkTurn("shape");
            const int16_t angle = ShapeAngle(FrameCount);
            const double scale = ShapeScale(FrameCount);
            const auto centreX = static_cast<int16_t>(SinTable[(FrameCount / 2) % 628] + 160);
            const auto centreY = static_cast<int16_t>(CosTable[(FrameCount / 4) % 628] + 100);
            RotoMaskAdd(Page1, Page3, angle, scale, centreX, centreY);
        }
        // 5.5. show Page3
        CopyPage(Page3, Screen);
        EndPass();
        // 5.6. until a key or position 15
    } while (!(KeyWaiting() || opening.Info->Position > 14));
}
