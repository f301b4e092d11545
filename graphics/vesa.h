// The 640 x 480 screen: its mode, the 64 KB bank window it is written through, and its pixels.
#pragma once

#include <cstdint>

#include "graphics/graphics_state.h"

// The bank (64 KB) the window was last moved to; 0 at program start, kept across mode sets.
inline uint16_t& CurrentBank = Graphics.CurrentBank;
// The base-2 logarithm of the window granularity in bytes, 12..16; set by InitVesa.
inline uint8_t& GranularityShift = Graphics.GranularityShift;

// The display adapter's side of the bank window, which this port simulates: the granularity
// the mode information reports (KB; tests may set it), the window position it was last set to
// (in granularity units; a mode set puts it at 0) and the number of window moves so far. The
// display memory (VesaMemory) is linear: every pixel lands at its linear address.
extern uint16_t VesaGranularityKb;
inline uint16_t& VesaWindowPosition = Graphics.VesaWindowPosition;
inline uint32_t& VesaWindowMoves = Graphics.VesaWindowMoves;

// The window granularity of the 640 x 480 mode in KB, as its mode information reports it.
uint16_t GetVesaGranularity();
// Sets the 640 x 480 mode (its memory is cleared; the window shows it through the DAC) and sets
// GranularityShift from the granularity (64, 32, 16, 8, 4 KB -> 16..12; any other leaves it).
// CurrentBank is not changed.
void InitVesa();
// Writes Color at linear address Y * 640 + X (32-bit) through the bank window; addresses
// below 0 or from 307200 are dropped. The window is moved only when the bank changes.
void VesaPutPixel(int32_t x, int32_t y, uint8_t color);
// Writes Colours[0 .. Count - 1] at the Count linear addresses from Address, as that many
// VesaPutPixel calls would: addresses off the screen are dropped and the window is moved only
// when the bank changes, but the bytes of one bank are stored together.
void VesaPutRow(int32_t address, const uint8_t* colours, int32_t count);
