// Surfaces and their pixel primitives.
#include "graphics/surface.h"

#include <cstring>

namespace {
// The memory behind Screen, zeroed at start-up and kept for the whole program, unlike the Pages.
SurfaceBlock ScreenMemory{};
} // namespace

Surface Screen{ScreenMemory.data()};
Surface Page1, Page2, Page3;
uint8_t* LineBuffer = nullptr;

void CopyPage(Surface source, Surface dest) {
    if (SkipPageDrawing) return;
    // Copying a Surface onto itself would be a memcpy with overlapping ranges, so it is skipped.
    if (source.Bytes == dest.Bytes) return;
    std::memcpy(dest.Bytes, source.Bytes, PageBytes);
}

void CopyPageBlock(Surface source, Surface dest, uint16_t offset, uint16_t count) {
    // Count x 4 bytes from Offset upward; the part that would pass the end of the page is
    // dropped, as every write beyond offset 63999 is.
    uint32_t end = offset + 4u * count;
    // Example: offset 63990 with count 5 gives end 64010, cut to 64000, so 10 bytes are copied; an
    // offset of 64000 or more copies nothing.
    if (end > PageBytes) end = PageBytes;
    if (offset >= end) return;
    std::memmove(dest.Bytes + offset, source.Bytes + offset, end - offset);
}

void ClearPage(Surface target) {
    std::memset(target.Bytes, 0, PageBytes);
}

void HLine(uint16_t x1, uint16_t x2, uint16_t y, uint8_t color, Surface target) {
    // Equal ends draw one pixel; the count is 32-bit so that 0..65535 does not wrap to zero, while
    // the offset wraps and PokeByte drops what lands at 64000 and above.
    if (x1 >= x2) std::swap(x1, x2);
    uint16_t offset = PixelOffset(x1, y);
    for (uint32_t n = uint32_t{x2} - x1 + 1; n > 0; --n)
        PokeByte(target, offset++, color);
}

void VLine(uint16_t y1, uint16_t y2, uint16_t x, uint8_t color, Surface target) {
    // Unlike HLine, reversed ends are not swapped.
    if (y1 > y2) return;
    uint16_t offset = PixelOffset(x, y1);
    for (uint32_t n = uint32_t{y2} - y1 + 1; n > 0; --n) {
        PokeByte(target, offset, color);
        // The step wraps modulo 65536, and PokeByte drops every step that lands at 64000 or above.
        offset = static_cast<uint16_t>(offset + 320);
    }
}

void PutPixel(uint16_t x, uint16_t y, uint8_t color, Surface target) {
    PokeByte(target, PixelOffset(x, y), color);
}

uint8_t GetPixel(uint16_t x, uint16_t y, Surface target) {
    return PeekByte(target, PixelOffset(x, y));
}
