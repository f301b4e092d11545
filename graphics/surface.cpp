// Surfaces and their pixel primitives.
#include "graphics/surface.h"

#include <cstring>
#include <new>

#include "base/run_error.h"
#include "graphics/display.h"

namespace {
SurfaceBlock ScreenMemory{};
SurfaceBlock* PageBlocks[3] = {};
std::array<uint8_t, LineBufferBytes>* LineBlock = nullptr;

SurfaceBlock* AllocateBlock() {
    auto* block = new (std::nothrow) SurfaceBlock{};
    if (block == nullptr) FailRun(OutOfMemory, "InitGraphics", "out of memory for a page");
    return block;
}
} // namespace

Surface Screen{ScreenMemory.data()};
Surface Page1, Page2, Page3;
uint8_t* LineBuffer = nullptr;

void InitGraphics() {
    SetVideoMode(VideoMode::Vga320x200);
    if (LineBlock == nullptr) {
        LineBlock = new (std::nothrow) std::array<uint8_t, LineBufferBytes>{};
        if (LineBlock == nullptr) FailRun(OutOfMemory, "InitGraphics", "out of memory");
        LineBuffer = LineBlock->data();
    }
    for (auto*& block : PageBlocks) {
        delete block;
        block = AllocateBlock();
    }
    Page1 = Surface{PageBlocks[0]->data()};
    Page2 = Surface{PageBlocks[1]->data()};
    Page3 = Surface{PageBlocks[2]->data()};
    ClearPage(Page2);
    ClearPage(Page1);
    ClearPage(Page3);
}

void DoneGraphics() {
    SetVideoMode(VideoMode::Text);
    for (auto*& block : PageBlocks) {
        delete block;
        block = nullptr;
    }
    Page1 = Page2 = Page3 = Surface{};
}

void CopyPage(Surface source, Surface dest) {
    if (source.Bytes == dest.Bytes) return;
    std::memcpy(dest.Bytes, source.Bytes, PageBytes);
}

void CopyPageBlock(Surface source, Surface dest, uint16_t offset, uint16_t count) {
    // Count x 4 bytes from Offset upward; the part that would pass the end of the page is
    // dropped, as every write beyond offset 63999 is.
    uint32_t end = offset + 4u * count;
    if (end > PageBytes) end = PageBytes;
    if (offset >= end) return;
    std::memmove(dest.Bytes + offset, source.Bytes + offset, end - offset);
}

void ClearPage(Surface target) {
    std::memset(target.Bytes, 0, PageBytes);
}

void HLine(uint16_t x1, uint16_t x2, uint16_t y, uint8_t color, Surface target) {
    if (x1 >= x2) std::swap(x1, x2);
    uint16_t offset = PixelOffset(x1, y);
    for (uint32_t n = uint32_t{x2} - x1 + 1; n > 0; --n)
        PokeByte(target, offset++, color);
}

void VLine(uint16_t y1, uint16_t y2, uint16_t x, uint8_t color, Surface target) {
    if (y1 > y2) return;
    uint16_t offset = PixelOffset(x, y1);
    for (uint32_t n = uint32_t{y2} - y1 + 1; n > 0; --n) {
        PokeByte(target, offset, color);
        offset = static_cast<uint16_t>(offset + 320);
    }
}

void PutPixel(uint16_t x, uint16_t y, uint8_t color, Surface target) {
    PokeByte(target, PixelOffset(x, y), color);
}

uint8_t GetPixel(uint16_t x, uint16_t y, Surface target) {
    return PeekByte(target, PixelOffset(x, y));
}
