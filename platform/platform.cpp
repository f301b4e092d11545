// The installed platform backend.
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <functional>
#include <vector>

#include "platform/headless_backend.h"

namespace {
std::atomic<FrameCallback> Callback{nullptr};
std::atomic<KeyCallback> KeyHandler{nullptr};
ChapterCallback ChapterHandler = nullptr;
std::deque<ChapterKey> ChapterKeys; // seen, not yet handed to the callback
volatile std::sig_atomic_t PendingSignal = 0;
std::vector<uint64_t> ScriptedEsc; // frames still to come, latest first
ShowStatus Status;

extern "C" void OnInterruptSignal(int signal) {
    PendingSignal = signal;
}

std::unique_ptr<PlatformBackend>& Installed() {
    static std::unique_ptr<PlatformBackend> backend = MakeHeadlessBackend();
    return backend;
}
} // namespace

void InstallPlatform(std::unique_ptr<PlatformBackend> backend) {
    Installed() = backend ? std::move(backend) : MakeHeadlessBackend();
}

PlatformBackend& Platform() {
    return *Installed();
}

void GiveTurn() {
    Platform().GiveTurn();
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

void SetChapterCallback(ChapterCallback callback) {
    ChapterHandler = callback;
    ChapterKeys.clear();
}

void RequestChapter(ChapterKey key) {
    if (ChapterHandler != nullptr) ChapterKeys.push_back(key);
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
    // Every chapter key seen by now, at once: together they make one jump (which may end the
    // run here, to start it again unseen), however many were pressed.
    if (!ChapterKeys.empty() && ChapterHandler != nullptr) {
        const std::vector<ChapterKey> keys(ChapterKeys.begin(), ChapterKeys.end());
        ChapterKeys.clear();
        ChapterHandler(keys);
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
