// The 640 x 480 screen: its mode, the 64 KB bank window it is written through, pixels, text in
// two orders and PCX pictures decoded straight onto it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/font.h"

// The bank (64 KB) the window was last moved to; 0 at program start, kept across mode sets.
extern uint16_t CurrentBank;
// The base-2 logarithm of the window granularity in bytes, 12..16; set by InitVesa.
extern uint8_t GranularityShift;

// The display adapter's side of the bank window, which this port simulates: the granularity
// the mode information reports (KB; tests may set it), the window position it was last set to
// (in granularity units; a mode set puts it at 0) and the number of window moves so far. The
// display memory (VesaMemory) is linear: every pixel lands at its linear address.
extern uint16_t VesaGranularityKb;
extern uint16_t VesaWindowPosition;
extern uint32_t VesaWindowMoves;

// The window granularity of the 640 x 480 mode in KB, as its mode information reports it.
uint16_t GetVesaGranularity();
// Sets the 640 x 480 mode (its memory is cleared; the window shows it through the DAC) and sets
// GranularityShift from the granularity (64, 32, 16, 8, 4 KB -> 16..12; any other leaves it).
// CurrentBank is not changed.
void InitVesa();
// Writes Color at linear address Y * 640 + X (32-bit) through the bank window; addresses
// below 0 or from 307200 are dropped. The window is moved only when the bank changes.
void VesaPutPixel(int32_t x, int32_t y, uint8_t color);
// Draws Text at (X, Y) glyph by glyph, column by column, every pixel with VesaPutPixel in
// colour (pixel + ColorBase) mod 256 (no transparent colour). A space moves the pen 10 pixels,
// a glyph LastColumn + 2. Clip true skips columns outside 0..639 and rows outside 0..479.
void VesaDrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, bool clip);
// As VesaDrawText, but each glyph row by row, left to right. Clip false writes each row along
// its linear addresses with inline bank checks, so a row moves the window at most once.
void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip);
// Blacks out DAC entries Base..Base + Last (mod 256), then decodes the PCX data file Name onto
// the screen through the byte reader, each row from column XMin - 1 to XMax - 1 (a pixel at
// column -1 lands at column 639 of the row above), colours (Base + value) mod 256, 255 not
// drawn; then fills PicturePalette 0..Last from the palette right after the pixel data. The
// DAC is left black for the caller to fade in. A missing or empty file does nothing more. A
// file shorter than its header, a window outside 640 x 480 or a file that ends before its
// pixels and palette end the show with a run-time error.
void LoadVesaPicture(const std::string& name, uint8_t last, uint8_t base);
// LoadVesaPicture from a file's Size bytes in memory; Name is only used in error lines.
void LoadVesaPictureFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                               uint8_t last, uint8_t base);
