// The headless backend.
#include "platform/headless_backend.h"

#include "platform/frame_paced_audio.h"

namespace {
// Stands in for a machine with no window and no audio output: ending a frame passes one display
// frame and runs the frame callback once, and the heard position is the pacer's sample count.
struct HeadlessBackend final : PlatformBackend {
    FramePacedAudio Audio;

    void DisplayModeChanged(int, int) override {}
    void EndFrame(const DisplayFrame&) override {
        // The mixed samples are dropped, but the music still advances by this frame's share.
        Audio.Advance();
        RunFrameCallback();
    }
    void Delay(int) override {}
    std::optional<AudioFormat> OpenAudio(const AudioFormat&) override { return std::nullopt; }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Audio.Start(source, rate, framesPassed);
    }
    void CloseAudio() override { Audio.Stop(); }
    uint64_t HeardSample() override { return Audio.Heard(); }
    bool AudioHeard() override { return false; }
};
} // namespace

std::unique_ptr<PlatformBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}
