// The deterministic page: every frame takes exactly 1/70 s of the music, as the native offline
// run does, so frames and samples are those of `trox --offline`, bit for bit. The frames and
// samples the page asked for are kept for it, the whole sound is summed up in a digest, and
// the page gets a look at the show a few times a second.
#include <emscripten.h>

#include "platform/shared/rendering_backend.h"
#include "platform/web/browser.h"
#include "platform/web/web_backend.h"

extern "C" {
// The digest of every sample the run made (FNV-1a over their little-endian bytes) and how many
// stereo frames they were: told to the page when the run is over.
void trox_page_audio_digest(uint32_t digest, double frames);
}

namespace {
// The page is shown the show and given the chance to run this often.
constexpr double LookEveryMilliseconds = 100;

class WebExactBackend final : public RenderingBackend {
  public:
    explicit WebExactBackend(uint64_t maxFrames) : RenderingBackend(false, 0, maxFrames) {}
    ~WebExactBackend() override { trox_page_audio_digest(Digest, static_cast<double>(Frames)); }

    void DisplayModeChanged(int width, int height) override {
        RenderingBackend::DisplayModeChanged(width, height);
        trox_page_display_mode(width > 0 ? width : 0, height > 0 ? height : 0);
    }
    bool AudioHeard() override { return true; }

    void EndFrame(const DisplayFrame& frame) override {
        const std::span<const int16_t> samples = Audio.Advance();
        for (const int16_t sample : samples) {
            const auto bits = static_cast<uint16_t>(sample);
            Digest = (Digest ^ (bits & 0xFFu)) * 16777619u;
            Digest = (Digest ^ (bits >> 8)) * 16777619u;
        }
        Frames += samples.size() / 2;
        const auto number = static_cast<double>(frame.Number);
        if (frame.Width > 0 && trox_page_keeps_frame(number) != 0)
            trox_page_keep_frame(number, frame.Width, frame.Height, frame.Pixels, frame.Dac);
        trox_page_keep_samples(number, samples.data(), static_cast<int>(samples.size() / 2));
        FrameRendered(frame);
        if (emscripten_get_now() - LastLook >= LookEveryMilliseconds) Look(frame);
    }

  private:
    void Look(const DisplayFrame& frame) {
        if (frame.Width > 0 && frame.Height > 0) {
            Pixels.resize(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height) * 4);
            ToCanvasPixels(frame, Pixels.data());
            trox_page_picture(Pixels.data(), frame.Width, frame.Height);
        }
        const ShowStatus status = LatestShowStatus();
        trox_page_status(status.SceneId.data(), status.FrameCount, status.Position, status.Row,
                         static_cast<double>(frame.Number), static_cast<double>(Audio.Heard()), 0,
                         0);
        trox_page_wait(0);
        LastLook = emscripten_get_now();
    }

    uint32_t Digest = 2166136261u;
    uint64_t Frames = 0;
    double LastLook = 0;
    std::vector<uint8_t> Pixels;
};
} // namespace

std::unique_ptr<PlatformBackend> MakeWebExactBackend(uint64_t maxFrames) {
    return std::make_unique<WebExactBackend>(maxFrames);
}
