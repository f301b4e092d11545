// The live page: the canvas shows the latest frame at each paint of the browser, the music
// goes to an AudioWorklet through a queue kept well ahead, and the frame clock follows what
// the worklet reports it has played, so the picture never runs ahead of the sound.
#include <emscripten.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/shared/frame_clock.h"
#include "platform/shared/frame_image.h"
#include "platform/shared/overlay.h"
#include "platform/web/browser.h"
#include "platform/web/web_backend.h"

namespace {
// The music is mixed in chunks this long, as far ahead of what is heard as the page asks
// (trox_page_audio_target): enough that a slow pass or a busy browser does not starve the
// output. When a module starts, what was queued ahead of it is dropped, so its start is heard
// from the next sample played, not a queue later.
constexpr int ChunkFrames = 512;

// The window keys the page hands over (trox_web_window_key).
enum WindowKey {
    KeyOverlay = 1,
    KeyPause = 2,
    KeyScreenshot = 3,
    KeyDelayDown = 4,
    KeyDelayUp = 5,
    KeyNextScene = 6,
    KeySceneBack = 7,
    KeyShowStart = 8,
};

// [ and ] move the picture against the sound by this many milliseconds, up to the limit, as in
// the window.
constexpr int AudioDelayStep = 10;
constexpr int MaxAudioDelay = 2000;

class WebLiveBackend;
WebLiveBackend* Live = nullptr; // the backend the page's calls go to

class WebLiveBackend final : public PlatformBackend {
  public:
    WebLiveBackend() : Clock(BrowserTime()) {
        Live = this;
        HoldForDataFile = [](bool hold) {
            if (Live != nullptr) Live->HoldForFile(hold);
        };
    }
    ~WebLiveBackend() override {
        Live = nullptr;
        HoldForDataFile = nullptr;
        CloseAudio();
        trox_page_overlay(nullptr, 0, 0);
        if (FramesEnded > 0) {
            std::fprintf(stderr, "trox: %" PRIu64 " display frames dropped (of %" PRIu64 ")\n",
                         Clock.DroppedFrames(), FramesEnded + Clock.DroppedFrames());
        }
    }

    void DisplayModeChanged(int width, int height) override {
        trox_page_display_mode(width > 0 ? width : 0, height > 0 ? height : 0);
    }

    void EndFrame(const DisplayFrame& frame) override {
        Showing = &frame;
        Show(frame);
        const uint64_t passed = Clock.WaitForNextFrame([&] { Idle(); });
        for (uint64_t i = 0; i < passed; ++i)
            RunFrameCallback();
        Showing = nullptr;
        ++FramesEnded;
        Publish(frame.Number);
    }

    void Delay(int milliseconds) override {
        const double until = emscripten_get_now() + milliseconds;
        for (double now = emscripten_get_now(); now < until; now = emscripten_get_now())
            trox_page_wait(until - now);
    }

    std::optional<AudioFormat> OpenAudio(const AudioFormat&) override {
        // The page's audio context runs at one rate and takes float samples: the music is
        // mixed at that rate in stereo, whatever the settings ask for.
        const int rate = trox_page_audio_rate();
        if (rate <= 0) return std::nullopt;
        Output = true;
        return AudioFormat{rate, 2, 16};
    }

    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        trox_page_audio_clear();
        Source = source;
        SourceStarts = source != nullptr ? source->Starts() : 0;
        Skipped = 0;
        const int latency = trox_page_audio_latency_frames();
        // The worklet reports each time it has played a report's worth: what is heard then is
        // what it played, less the output's latency, so the clock runs that far behind the
        // last report.
        const int behind = std::max(latency - trox_page_audio_report_frames(), 0);
        Clock.Start(source, rate, framesPassed, Output && source != nullptr, behind);
        Feed();
        trox_page_audio_pause(source == nullptr || Clock.Paused() ? 1 : 0);
    }

    void CloseAudio() override {
        if (!Output) return;
        trox_page_audio_pause(1);
        trox_page_audio_clear();
        Output = false;
        Source = nullptr;
    }

    // The clock counts the samples played; the source counts those it mixed, some of which
    // were dropped unplayed.
    uint64_t HeardSample() override { return Clock.HeardSample() + Skipped; }

    // The worklet has played Frames more (Stale: from a queue since dropped, which it played
    // before it heard of the drop): the clock moves on and the queue is topped up.
    void AudioPlayed(int frames, bool stale) {
        if (!Output || Source == nullptr || frames <= 0) return;
        Clock.AudioTaken(static_cast<size_t>(frames));
        if (stale) Skipped -= static_cast<uint64_t>(frames);
        Feed();
    }

    void DoWindowKey(int key) {
        switch (key) {
        case KeyOverlay:
            OverlayOn = !OverlayOn;
            break;
        case KeyPause:
            TogglePause();
            break;
        case KeyScreenshot:
            Screenshot();
            break;
        case KeyDelayDown:
        case KeyDelayUp: {
            const int step = key == KeyDelayUp ? AudioDelayStep : -AudioDelayStep;
            Clock.SetAudioDelay(
                std::clamp(Clock.AudioDelay() + step, -MaxAudioDelay, MaxAudioDelay));
            break;
        }
        case KeyNextScene:
            RequestChapter(ChapterKey::Next);
            break;
        case KeySceneBack:
            RequestChapter(ChapterKey::Back);
            break;
        case KeyShowStart:
            RequestChapter(ChapterKey::First);
            break;
        default:
            return;
        }
        // The page learns at once (a pause shows while the frame waits).
        if (Showing != nullptr) {
            Show(*Showing);
            Publish(Showing->Number);
        }
    }

    // A seek runs unseen: the page shows what is sought and how far the show has come, and the
    // browser gets its turn (paints, input), so the page never freezes while the show runs ahead.
    void ShowSeeking(const std::string& caption) override {
        const ShowStatus status = LatestShowStatus();
        trox_page_seeking(caption.c_str(), status.SceneId.data(), status.FrameCount);
        // A whole turn, not only a message's: the browser paints and runs its timers too.
        trox_page_wait(-1);
    }

    // The show waits for a data file still on its way: the clock stands still, as in a pause,
    // and goes on where it stopped when the file has come (a pause the visitor made stays). The
    // page holds its audio output meanwhile, and lets it go on as it was.
    void HoldForFile(bool hold) {
        if (hold == HeldForFile || (hold && Clock.Paused())) return;
        HeldForFile = hold;
        if (hold)
            Clock.Pause();
        else
            Clock.Resume();
    }

  private:
    // Mixes until the queue holds what the page asks for, in chunks the worklet takes as they
    // come.
    void Feed() {
        if (!Output || Source == nullptr) return;
        Chunk.resize(2 * ChunkFrames);
        if (Source->Starts() != SourceStarts) {
            SourceStarts = Source->Starts();
            Skipped += static_cast<uint64_t>(trox_page_audio_ahead());
            trox_page_audio_clear();
        }
        const int target = trox_page_audio_target();
        while (trox_page_audio_ahead() < target) {
            Source->Mix(Chunk.data(), ChunkFrames);
            trox_page_audio_queue(Chunk.data(), ChunkFrames);
        }
    }

    // What the page does while a frame waits for its time: the queue stays full, and an
    // output that stopped playing (the audio device gone) leaves the show to the wall clock.
    void Idle() {
        Feed();
        if (Clock.OutputSilent()) {
            Clock.LoseOutput();
            CloseAudio();
            std::fprintf(stderr, "trox: the audio output stopped; the show goes on in silence\n");
        }
    }

    // Hands the page Frame's picture, and the overlay or the pause tag over it.
    void Show(const DisplayFrame& frame) {
        if (frame.Width <= 0 || frame.Height <= 0) return;
        Pixels.resize(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height) * 4);
        ToCanvasPixels(frame, Pixels.data());
        trox_page_picture(Pixels.data(), frame.Width, frame.Height);
        if (!DrawWindowOverlay(OverlayOn, frame.Number, Clock, false, OverlayCanvas)) {
            trox_page_overlay(nullptr, 0, 0);
            return;
        }
        // The canvas's 0xAARRGGBB words as red, green, blue, alpha bytes.
        OverlayBytes.resize(OverlayCanvas.Pixels.size() * 4);
        for (size_t i = 0; i < OverlayCanvas.Pixels.size(); ++i) {
            const uint32_t c = OverlayCanvas.Pixels[i];
            OverlayBytes[4 * i] = static_cast<uint8_t>(c >> 16);
            OverlayBytes[4 * i + 1] = static_cast<uint8_t>(c >> 8);
            OverlayBytes[4 * i + 2] = static_cast<uint8_t>(c);
            OverlayBytes[4 * i + 3] = static_cast<uint8_t>(c >> 24);
        }
        trox_page_overlay(OverlayBytes.data(), OverlayCanvas.Width, OverlayCanvas.Height);
    }

    void Publish(uint64_t showFrame) {
        const ShowStatus status = LatestShowStatus();
        trox_page_status(status.SceneId.data(), status.FrameCount, status.Position, status.Row,
                         static_cast<double>(showFrame), static_cast<double>(Clock.HeardSample()),
                         static_cast<double>(Clock.DroppedFrames()), Clock.Paused() ? 1 : 0);
    }

    // Stops the music and the frame clock together: the worklet stops taking samples, so the
    // clock stops where the sound stops.
    void TogglePause() {
        if (Clock.Paused()) {
            Clock.Resume();
            if (Output && Source != nullptr) trox_page_audio_pause(0);
        } else {
            Clock.Pause();
            if (Output) trox_page_audio_pause(1);
        }
    }

    // Offers the frame shown as a PNG download, as the native window writes it (640 x 480 at
    // 4:3, named by show frame), without the overlay.
    void Screenshot() {
        if (Showing == nullptr) return;
        const RgbImage image = CaptureFrame(*Showing, true);
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06" PRIu64 ".png", Showing->Number);
        trox_page_download(image.Pixels.data(), image.Width, image.Height, name);
    }

    FrameClock Clock;
    bool Output = false;
    AudioSource* Source = nullptr;
    uint32_t SourceStarts = 0; // the source's starts the queue was mixed after
    uint64_t Skipped = 0;      // samples the source mixed that were dropped unplayed
    std::vector<int16_t> Chunk;
    std::vector<uint8_t> Pixels; // the latest frame, as the canvas takes it
    const DisplayFrame* Showing = nullptr;
    uint64_t FramesEnded = 0;
    bool OverlayOn = false;
    bool HeldForFile = false; // paused while the show waits for a data file
    Canvas OverlayCanvas;
    std::vector<uint8_t> OverlayBytes;
};
} // namespace

std::unique_ptr<PlatformBackend> MakeWebLiveBackend() {
    return std::make_unique<WebLiveBackend>();
}

// What the page calls: the worklet's reports, the window keys and the show's keys.
extern "C" {
EMSCRIPTEN_KEEPALIVE void trox_web_audio_played(int frames, int stale) {
    if (Live != nullptr) Live->AudioPlayed(frames, stale != 0);
}
EMSCRIPTEN_KEEPALIVE void trox_web_window_key(int key) {
    if (Live != nullptr) Live->DoWindowKey(key);
}
EMSCRIPTEN_KEEPALIVE void trox_web_key(int scanCode) {
    DeliverKey(static_cast<uint8_t>(scanCode));
}
}
