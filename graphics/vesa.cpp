// The 640 x 480 screen and its simulated bank window.
#include "graphics/vesa.h"

#include <algorithm>
#include <cstring>

#include "graphics/display.h"

uint16_t VesaGranularityKb = 64;

namespace {

// Moves the window to Bank unless it is there already (by CurrentBank).
void MoveWindow(uint16_t bank) {
    if (bank == CurrentBank) return;
    CurrentBank = bank;
    VesaWindowPosition = static_cast<uint16_t>(bank << (16 - GranularityShift));
    ++VesaWindowMoves;
}

// Writes one pixel at a linear address known to be on the screen: the window is moved to its
// bank (A div 65536) and the byte stored at offset A mod 65536 of that bank. The display memory
// here is linear, so the byte lands at A whatever the window's granularity.
void StoreAt(int32_t address, uint8_t color) {
    MoveWindow(static_cast<uint16_t>(address >> 16));
    VesaMemory[static_cast<uint32_t>(CurrentBank) * 65536u + (address & 0xFFFF)] = color;
}

bool OnScreen(int32_t address) {
    return address >= 0 && address < int32_t{VesaBytes};
}

} // namespace

uint16_t GetVesaGranularity() {
    return VesaGranularityKb;
}

void InitVesa() {
    SetVideoMode(VideoMode::Vesa640x480);
    VesaWindowPosition = 0;
    switch (GetVesaGranularity()) {
    case 64:
        GranularityShift = 16;
        break;
    case 32:
        GranularityShift = 15;
        break;
    case 16:
        GranularityShift = 14;
        break;
    case 8:
        GranularityShift = 13;
        break;
    case 4:
        GranularityShift = 12;
        break;
    default:
        break;
    }
}

void VesaPutPixel(int32_t x, int32_t y, uint8_t color) {
    // 32-bit arithmetic, wrapping as the machine's did.
    const auto address =
        static_cast<int32_t>(static_cast<uint32_t>(y) * VesaWidth + static_cast<uint32_t>(x));
    if (OnScreen(address)) StoreAt(address, color);
}

void VesaPutRow(int32_t address, const uint8_t* colours, int32_t count) {
    const int64_t end = std::min<int64_t>(int64_t{address} + count, VesaBytes);
    for (int64_t at = std::max<int64_t>(address, 0); at < end;) {
        const int64_t bankEnd = std::min<int64_t>(end, (at | 0xFFFF) + 1);
        MoveWindow(static_cast<uint16_t>(at >> 16));
        std::memcpy(VesaMemory.data() + at, colours + (at - address),
                    static_cast<size_t>(bankEnd - at));
        at = bankEnd;
    }
}
