// The installed platform backend.
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <vector>

namespace {
std::atomic<FrameCallback> Callback{nullptr};
std::atomic<KeyCallback> KeyHandler{nullptr};
volatile std::sig_atomic_t PendingSignal = 0;
std::vector<uint64_t> ScriptedEsc; // frames still to come, latest first
ShowStatus Status;

extern "C" void OnInterruptSignal(int signal) {
    PendingSignal = signal;
}

// No window, no audio device: every frame passes at once, and the audio of one frame is
// taken and dropped so that the music advances with the frames.
struct HeadlessBackend final : PlatformBackend {
    AudioSource* Source = nullptr;
    int Rate = 44100;
    uint64_t Heard = 0;
    uint64_t Start = 0; // frames that had passed at StartAudio
    uint64_t Frames = 0;

    void DisplayModeChanged(int, int) override {}
    void Present(const DisplayFrame&) override {}
    void EndFrame(const DisplayFrame&) override {
        ++Frames;
        const uint64_t target = (Start + Frames) * static_cast<uint64_t>(Rate) / 70;
        if (Source != nullptr && target > Heard) {
            std::vector<int16_t> scratch(2 * (target - Heard));
            Source->Mix(scratch.data(), target - Heard);
        }
        Heard = target;
        RunFrameCallback();
    }
    void Delay(int) override {}
    std::optional<AudioFormat> OpenAudio(const AudioFormat&) override { return std::nullopt; }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Source = source;
        Rate = rate;
        Start = framesPassed;
        Frames = 0;
        Heard = Start * static_cast<uint64_t>(Rate) / 70;
    }
    void CloseAudio() override { Source = nullptr; }
    uint64_t HeardSample() override { return Heard; }
    bool AudioHeard() override { return false; }
};

std::unique_ptr<PlatformBackend>& Installed() {
    static std::unique_ptr<PlatformBackend> backend = std::make_unique<HeadlessBackend>();
    return backend;
}
} // namespace

void InstallPlatform(std::unique_ptr<PlatformBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

PlatformBackend& Platform() {
    return *Installed();
}

void SetFrameCallback(FrameCallback callback) {
    Callback.store(callback);
}

void RunFrameCallback() {
    if (FrameCallback callback = Callback.load()) callback();
}

void SetKeyCallback(KeyCallback callback) {
    KeyHandler.store(callback);
}

void DeliverKey(uint8_t scanCode) {
    if (KeyCallback handler = KeyHandler.load()) handler(scanCode);
}

void PublishShowStatus(const ShowStatus& status) {
    Status = status;
}

ShowStatus LatestShowStatus() {
    return Status;
}

void ScriptEscKeys(std::vector<uint64_t> frames) {
    std::sort(frames.begin(), frames.end(), std::greater<>());
    ScriptedEsc = std::move(frames);
}

void EndDisplayFrame(const DisplayFrame& frame) {
    Platform().EndFrame(frame);
    while (!ScriptedEsc.empty() && ScriptedEsc.back() <= frame.Number) {
        ScriptedEsc.pop_back();
        DeliverKey(0x01); // Esc pressed
        DeliverKey(0x81); // and let go
    }
}

void CatchInterruptSignals() {
    std::signal(SIGINT, OnInterruptSignal);
    std::signal(SIGTERM, OnInterruptSignal);
    // A closed terminal ends the run as Ctrl+C does, so that nothing half-made is left.
    std::signal(SIGHUP, OnInterruptSignal);
}

void CheckInterruptSignals() {
    if (PendingSignal != 0) throw ShowInterrupted{128 + PendingSignal};
}
