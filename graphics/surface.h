// Surfaces (the Screen and the three Pages) and their pixel primitives.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"

// Bytes of a Surface that hold pixels: 320 x 200.
inline constexpr uint32_t PageBytes = 64000;
// Bytes a Surface spans: a whole 64 KiB segment, addressed by 16-bit offsets.
inline constexpr uint32_t SegmentBytes = 65536;
inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;

// The memory behind a Surface. Bytes 64000..65535 stay 0: writes there are dropped, so a read
// just past the visible page gives 0, and no 16-bit offset can leave the block.
using SurfaceBlock = std::array<uint8_t, SegmentBytes>;

// A 320 x 200 page of palette indices, pixel (x, y) at offset y * 320 + x, rows contiguous (so
// column 320 + c of row y is column c of row y + 1). A handle, not an owner: copy it freely.
struct Surface {
    uint8_t* Bytes = nullptr;
};

// Stores one byte at a 16-bit offset; offsets 64000 and above are dropped.
inline void PokeByte(Surface target, uint16_t offset, uint8_t value) {
    if (offset < PageBytes) target.Bytes[offset] = value;
}
// Reads one byte at a 16-bit offset (0 at offsets 64000 and above).
inline uint8_t PeekByte(Surface source, uint16_t offset) {
    return source.Bytes[offset];
}

// The visible 320 x 200 screen (the display memory of the 256-colour mode).
extern Surface Screen;
// Off-screen pages: Page1 is the usual back buffer, Page3 usually holds a picture or texture.
extern Surface Page1, Page2, Page3;
// One 320-byte row that the textured span fillers build a row of pixels in.
extern uint8_t* LineBuffer;
inline constexpr int LineBufferBytes = 320;

// While set, the costly operations on the pages (whole-page copies, blurs, zooms, rotations,
// ripples and triangles) write nothing: a seek sets it while it runs a stretch of the show
// whose pictures can never be seen, not even through a later page, and the run that only times
// the scenes sets it throughout. Everything else goes on.
inline bool& SkipPageDrawing = Graphics.SkipPageDrawing;

// Sets the 320 x 200 mode, allocates LineBuffer and the three Pages and clears the Pages.
void InitGraphics();
// Sets text mode and releases the three Pages (LineBuffer lives to the end of the program).
void DoneGraphics();

// Copies all 64000 bytes of Source to Dest.
void CopyPage(Surface source, Surface dest);
// Copies Count x 4 bytes from Source at Offset to Dest at the same Offset.
void CopyPageBlock(Surface source, Surface dest, uint16_t offset, uint16_t count);
// Sets all 64000 bytes of Target to 0.
void ClearPage(Surface target);
// Draws row Y from the smaller to the larger of X1 and X2, both ends included.
void HLine(uint16_t x1, uint16_t x2, uint16_t y, uint8_t color, Surface target);
// Draws column X from Y1 to Y2, both ends included; nothing if Y1 > Y2.
void VLine(uint16_t y1, uint16_t y2, uint16_t x, uint8_t color, Surface target);
// Stores Color at offset Y * 320 + X (modulo 65536) of Target.
void PutPixel(uint16_t x, uint16_t y, uint8_t color, Surface target);
// Returns the byte at offset Y * 320 + X (modulo 65536) of Target.
uint8_t GetPixel(uint16_t x, uint16_t y, Surface target);

// The 16-bit offset of pixel (x, y).
inline uint16_t PixelOffset(uint16_t x, uint16_t y) {
    return static_cast<uint16_t>(y * 320u + x);
}
