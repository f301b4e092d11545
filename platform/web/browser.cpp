// The browser's clock, and pictures turned into the canvas's pixels.
#include "platform/web/browser.h"

#include <emscripten.h>

#include <array>
#include <cstring>

#include "platform/platform.h"
#include "platform/shared/frame_image.h"

namespace {
struct PageClock final : TimeSource {
    // emscripten_get_now gives milliseconds, so they are multiplied by 1e6 to give nanoseconds.
    int64_t Now() override { return static_cast<int64_t>(emscripten_get_now() * 1e6); }
    void Sleep(int64_t nanoseconds) override {
        // The wait may end early when the page has news, so a Sleep can be shorter than asked.
        trox_page_wait(static_cast<double>(nanoseconds) / 1e6);
    }
};
} // namespace

void (*HoldForDataFile)(bool hold) = nullptr;

void WaitForDataFile(const std::string& name) {
    // A file already whole returns at once, so the hook is never called for it.
    if (trox_page_data_file_ready(name.c_str()) != 0) return;
    // The hook is checked for null because it is set only while the live backend is installed.
    if (HoldForDataFile != nullptr) HoldForDataFile(true);
    trox_page_wait_data_file(name.c_str());
    if (HoldForDataFile != nullptr) HoldForDataFile(false);
}

TimeSource& BrowserTime() {
    static PageClock clock;
    return clock;
}

void ToCanvasPixels(const DisplayFrame& frame, uint8_t* out) {
    const size_t count = static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
    // With no pixels or no DAC, every pixel is written opaque black.
    if (frame.Pixels == nullptr || frame.Dac == nullptr) {
        for (size_t i = 0; i < count; ++i)
            std::memcpy(out + 4 * i, "\0\0\0\xff", 4);
        return;
    }
    // The canvas takes red, green, blue, alpha bytes: as a little-endian word, 0xAABBGGRR.
    std::array<uint32_t, 256> colours{};
    // A 256-entry table is built once per frame, so each pixel costs one lookup; & 63 keeps each
    // DAC component to its six bits, and red lands in the low byte.
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* c = frame.Dac + 3 * i;
        colours[i] = 0xFF000000u | uint32_t{Expand6(c[2] & 63)} << 16 |
                     uint32_t{Expand6(c[1] & 63)} << 8 | Expand6(c[0] & 63);
    }
    for (size_t i = 0; i < count; ++i)
        std::memcpy(out + 4 * i, &colours[frame.Pixels[i]], 4);
}
