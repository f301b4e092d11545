// The installed platform backend.
#include "platform/platform.h"

#include "show/frame_count.h"

namespace {
// No window, no audio, no clock: every frame passes at once.
struct HeadlessBackend final : PlatformBackend {
    void VideoModeChanged(VideoMode) override {}
    void EndFrame() override { CountFrame(); }
    void Delay(int) override {}
};

std::unique_ptr<PlatformBackend>& Installed() {
    static std::unique_ptr<PlatformBackend> backend = std::make_unique<HeadlessBackend>();
    return backend;
}
} // namespace

void InstallPlatform(std::unique_ptr<PlatformBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

PlatformBackend& Platform() { return *Installed(); }
