// The frame counter.
#include "show/frame_count.h"

#include "platform/platform.h"

std::atomic<uint32_t> FrameCount{0};

namespace {
// Only StartFrameCount and StopFrameCount touch this; CountFrame never reads it.
bool Running = false;
} // namespace

void CountFrame() {
    // Relaxed is enough: the count orders no other data, so only the add has to be indivisible.
    FrameCount.fetch_add(1, std::memory_order_relaxed);
}

void StartFrameCount() {
    SetFrameCallback(CountFrame);
    Running = true;
}

void StopFrameCount() {
    SetFrameCallback(nullptr);
    Running = false;
}

bool FrameCountRunning() {
    return Running;
}
