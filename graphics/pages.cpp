// The graphics' start and end: the 320 x 200 mode with the line buffer and the three Pages,
// or text mode with the Pages released.
#include <new>

#include "base/run_error.h"
#include "graphics/display.h"
#include "graphics/surface.h"

namespace {
SurfaceBlock* PageBlocks[3] = {};
std::array<uint8_t, LineBufferBytes>* LineBlock = nullptr;

SurfaceBlock* AllocateBlock() {
    auto* block = new (std::nothrow) SurfaceBlock{};
    if (block == nullptr) FailRun(OutOfMemory, "InitGraphics", "out of memory for a page");
    return block;
}
} // namespace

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
