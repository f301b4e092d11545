// Copying the graphics out and back.
#include "graphics/kept_graphics.h"

#include <algorithm>

#include "graphics/display.h"
#include "graphics/surface.h"

namespace {
std::vector<uint8_t> Copy(const uint8_t* bytes, size_t size) {
    return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// Puts Kept back into Bytes, which hold as many bytes (nothing when Kept is empty).
void PutBack(const std::vector<uint8_t>& kept, uint8_t* bytes) {
    if (!kept.empty()) std::copy(kept.begin(), kept.end(), bytes);
}
} // namespace

KeptGraphics KeepGraphics() {
    KeptGraphics kept;
    kept.State = Graphics;
    kept.Screen = Copy(Screen.Bytes, SegmentBytes);
    kept.Vesa = Copy(VesaMemory.data(), VesaMemory.size());
    const Surface pages[] = {Page1, Page2, Page3};
    for (size_t i = 0; i < kept.Pages.size(); ++i)
        kept.Pages[i] = Copy(pages[i].Bytes, SegmentBytes);
    kept.Line = Copy(LineBuffer, LineBufferBytes);
    return kept;
}

void PutBackGraphics(const KeptGraphics& kept) {
    // The pages as they were: allocated (InitGraphics, which also makes the line buffer) or
    // released; what the mode set meanwhile changed is put back below.
    const bool keptPages = !kept.Pages[0].empty();
    if (keptPages && Page1.Bytes == nullptr) InitGraphics();
    if (!keptPages && Page1.Bytes != nullptr) DoneGraphics();
    PutBack(kept.Screen, Screen.Bytes);
    PutBack(kept.Vesa, VesaMemory.data());
    const Surface pages[] = {Page1, Page2, Page3};
    for (size_t i = 0; i < kept.Pages.size(); ++i)
        PutBack(kept.Pages[i], pages[i].Bytes);
    if (LineBuffer != nullptr) PutBack(kept.Line, LineBuffer);
    Graphics = kept.State;
    TellDisplayMode();
}
