// The closing part's shared locals and its scenes, on "fasttree.s3m".
#pragma once

#include <cstdint>

#include "assets/font.h"
#include "sound/music.h"

// What the closing part's scenes share.
struct ClosingLocals {
    FontRecord ClosingFont;                // "qim.fnt", colours 0..16 at DAC entries 239..255
    ModuleHandle* ClosingModule = nullptr; // "fasttree.s3m"
    uint16_t ScrollPos = 0;                // the credits' scroll position in pixels
};

// The scenes, in the order they run (closing_scenes).
void Credits(ClosingLocals& closing);
void Fades(ClosingLocals& closing);
void TitlePage(ClosingLocals& closing);
