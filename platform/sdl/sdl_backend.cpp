// The live backend over SDL2.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/capture/frame_image.h"
#include "platform/capture/offline_backend.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/overlay.h"

namespace {
constexpr int AudioBufferFrames = 1024;
// The overlay is drawn at a whole multiple of its size: one panel pixel for every this many
// rows of the picture, at least one.
constexpr int OverlayRowsPerPixel = 360;

// Sends standard error to /dev/null while it lives.
struct QuietStandardError {
    int Saved = dup(STDERR_FILENO);
    QuietStandardError() {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() { Restore(); }
    // Standard error goes where it went before.
    void Restore() {
        if (Saved >= 0) {
            dup2(Saved, STDERR_FILENO);
            close(Saved);
            Saved = -1;
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
};

class SdlBackend final : public PlatformBackend {
  public:
    explicit SdlBackend(const LiveOptions& options)
        : Options(options), Clock(options.Time != nullptr ? *options.Time : SteadyTime()) {}

    ~SdlBackend() override {
        CloseAudio();
        if (OverlayTexture != nullptr) SDL_DestroyTexture(OverlayTexture);
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
        if (Window != nullptr) SDL_DestroyWindow(Window);
        SDL_Quit();
        if (FramesEnded > 0) {
            std::fprintf(stderr, "trox: %" PRIu64 " display frames dropped (of %" PRIu64 ")\n",
                         Clock.DroppedFrames(), FramesEnded + Clock.DroppedFrames());
        }
    }

    bool Open(std::string& error) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        // The display libraries below SDL print their own notes (XDG_RUNTIME_DIR and the like);
        // the show reports what matters itself.
        QuietStandardError quiet;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display could be opened (") + SDL_GetError() + ")";
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool headless = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "dummy") == 0;
        if (headless && !driverChosen) {
            error = "no display could be opened";
            return false;
        }
        CatchInterruptSignals();
        return true;
    }

    void DisplayModeChanged(int width, int height) override {
        if (width <= 0 || height <= 0) {
            if (Window != nullptr) SDL_HideWindow(Window);
            return;
        }
        if (Window == nullptr) CreateWindow();
        SDL_ShowWindow(Window);
        MakeTexture(width, height);
    }

    void EndFrame(const DisplayFrame& frame) override {
        Showing = &frame;
        Present(frame);
        PumpEvents();
        const uint64_t passed = Clock.WaitForNextFrame([&] { Idle(frame); });
        for (uint64_t i = 0; i < passed; ++i)
            RunFrameCallback();
        PumpEvents();
        Showing = nullptr;
        ++FramesEnded;
        if (Options.MaxFrames != 0 && frame.Number + 1 >= Options.MaxFrames)
            throw ShowInterrupted{0};
    }

    void Delay(int milliseconds) override {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            CheckInterruptSignals();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::optional<AudioFormat> OpenAudio(const AudioFormat& wanted) override {
        // The sound libraries below SDL print their own complaints when no output exists;
        // the show reports that case itself, in one line.
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
        SDL_AudioSpec want{};
        want.freq = wanted.Rate;
        want.format = wanted.Bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(wanted.Channels);
        want.samples = AudioBufferFrames;
        want.callback = &SdlBackend::AudioCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts our format to the device's if they differ.
        Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (Device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return std::nullopt;
        }
        Format = wanted;
        BufferFrames = have.samples;
        return wanted;
    }

    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        if (Device != 0) SDL_LockAudioDevice(Device);
        Source = source;
        Clock.Start(source, rate, framesPassed, Device != 0, BufferFrames);
        if (Device != 0) {
            SDL_UnlockAudioDevice(Device);
            SDL_PauseAudioDevice(Device, source == nullptr || Clock.Paused() ? 1 : 0);
        }
    }

    void CloseAudio() override {
        if (Device == 0) return;
        SDL_CloseAudioDevice(Device);
        Device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint64_t HeardSample() override { return Clock.HeardSample(); }

  private:
    // Shows Frame in the window now.
    void Present(const DisplayFrame& frame) {
        if (Renderer == nullptr || frame.Width <= 0 || frame.Height <= 0) return;
        // A hidden window shows nothing; the clock goes on with the music.
        if ((SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
        MakeTexture(frame.Width, frame.Height);
        if (Texture == nullptr) return;
        ConvertFrame(frame, Pixels);
        SDL_UpdateTexture(Texture, nullptr, Pixels.data(), TextureWidth * 4);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(Renderer, &outW, &outH);
        const PixelRect fit = FitFourThree(outW, outH);
        const SDL_Rect target{fit.X, fit.Y, fit.Width, fit.Height};
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, &target);
        DrawOverlayOver(frame, target);
        SDL_RenderPresent(Renderer);
    }

    void MakeTexture(int width, int height) {
        if (Renderer == nullptr || (width == TextureWidth && height == TextureHeight)) return;
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        TextureWidth = width;
        TextureHeight = height;
        Pixels.assign(static_cast<size_t>(width) * height, 0);
    }

    // The overlay (F1), or a tag while paused, over the picture: drawn on the window only,
    // never into the frame.
    void DrawOverlayOver(const DisplayFrame& frame, const SDL_Rect& picture) {
        if (!DrawWindowOverlay(OverlayOn, frame.Number, Clock, OverlayCanvas)) return;
        if (OverlayTexture == nullptr || OverlayWidth != OverlayCanvas.Width ||
            OverlayHeight != OverlayCanvas.Height) {
            if (OverlayTexture != nullptr) SDL_DestroyTexture(OverlayTexture);
            OverlayTexture =
                SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  OverlayCanvas.Width, OverlayCanvas.Height);
            if (OverlayTexture == nullptr) return;
            SDL_SetTextureBlendMode(OverlayTexture, SDL_BLENDMODE_BLEND);
            OverlayWidth = OverlayCanvas.Width;
            OverlayHeight = OverlayCanvas.Height;
        }
        SDL_UpdateTexture(OverlayTexture, nullptr, OverlayCanvas.Pixels.data(),
                          OverlayCanvas.Width * 4);
        const int scale = std::max(1, picture.h / OverlayRowsPerPixel);
        const SDL_Rect where{picture.x + 4 * scale, picture.y + 4 * scale,
                             OverlayCanvas.Width * scale, OverlayCanvas.Height * scale};
        SDL_RenderCopy(Renderer, OverlayTexture, nullptr, &where);
    }

    static void AudioCallback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlBackend*>(self)->FillAudio(stream, bytes);
    }

    void FillAudio(Uint8* stream, int bytes) {
        const int bytesPerFrame = Format.Channels * Format.Bits / 8;
        const size_t frames = static_cast<size_t>(bytes / bytesPerFrame);
        MixBuffer.resize(2 * frames);
        if (Source != nullptr) {
            Source->Mix(MixBuffer.data(), frames);
        } else {
            std::fill(MixBuffer.begin(), MixBuffer.end(), int16_t{0});
        }
        for (size_t i = 0; i < frames; ++i) {
            const int left = MixBuffer[2 * i], right = MixBuffer[2 * i + 1];
            if (Format.Channels == 1) {
                const int mono = (left + right) / 2;
                WriteSample(stream, i, mono);
            } else {
                WriteSample(stream, 2 * i, left);
                WriteSample(stream, 2 * i + 1, right);
            }
        }
        Clock.AudioTaken(frames);
    }

    void WriteSample(Uint8* stream, size_t index, int value) const {
        if (Format.Bits == 8) {
            stream[index] = static_cast<Uint8>((value >> 8) + 128);
        } else {
            const auto sample = static_cast<int16_t>(value);
            std::memcpy(stream + 2 * index, &sample, sizeof sample);
        }
    }

    // What the window does while a frame waits for its time: events, a lost output, and
    // drawing again what changed (the overlay, the pause, a window uncovered).
    void Idle(const DisplayFrame& frame) {
        PumpEvents();
        if (Clock.OutputSilent()) LoseAudio("the audio output stopped");
        if (Redraw) {
            Redraw = false;
            Present(frame);
        }
    }

    // The audio output is gone: the show goes on in silence, its clock running on from what
    // was last heard at the wall clock's pace, the music taken and dropped as it is due.
    void LoseAudio(const char* why) {
        if (Device == 0) return;
        SDL_CloseAudioDevice(Device); // the audio thread is finished with the source after this
        Device = 0;
        Clock.LoseOutput();
        std::fprintf(stderr, "trox: %s; the show goes on in silence\n", why);
    }

    void CreateWindow() {
        QuietStandardError quiet;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (Options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        Window = SDL_CreateWindow("TROX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                  flags);
        if (Window != nullptr) {
            Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
            if (Renderer == nullptr)
                Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (Renderer == nullptr) {
            quiet.Restore();
            std::fprintf(stderr, "trox: cannot open the window: %s\n", SDL_GetError());
            throw ShowInterrupted{1};
        }
        if (Options.Fullscreen) SDL_ShowCursor(SDL_DISABLE);
    }

    // The keys the window keeps for itself: they never reach the show's keyboard filter.
    enum class WindowKey { None, Fullscreen, Overlay, Pause, Screenshot };
    static WindowKey WindowKeyOf(const SDL_Keysym& key) {
        if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) return WindowKey::Fullscreen;
        switch (key.scancode) {
        case SDL_SCANCODE_F1:
            return WindowKey::Overlay;
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_PAUSE:
            return WindowKey::Pause;
        case SDL_SCANCODE_F12:
            return WindowKey::Screenshot;
        default:
            return WindowKey::None;
        }
    }

    void PumpEvents() {
        CheckInterruptSignals();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                throw ShowInterrupted{0};
            case SDL_AUDIODEVICEREMOVED:
                if (event.adevice.iscapture == 0) LoseAudio("the audio output went away");
                break;
            case SDL_WINDOWEVENT:
                Redraw = true;
                break;
            case SDL_KEYDOWN:
                KeyDown(event.key);
                break;
            case SDL_KEYUP:
                if (WindowKeyOf(event.key.keysym) != WindowKey::None) break;
                DeliverKey(event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? 0x81 : 0x82);
                break;
            default:
                break;
            }
        }
    }

    void KeyDown(const SDL_KeyboardEvent& key) {
        const WindowKey windowKey = WindowKeyOf(key.keysym);
        if (windowKey != WindowKey::None) {
            if (key.repeat == 0) DoWindowKey(windowKey);
            return;
        }
        if (key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            if (key.repeat == 0) DeliverKey(0x01);
        } else {
            DeliverKey(0x02); // any other make code
        }
    }

    void DoWindowKey(WindowKey key) {
        switch (key) {
        case WindowKey::Fullscreen:
            ToggleFullscreen();
            break;
        case WindowKey::Overlay:
            OverlayOn = !OverlayOn;
            break;
        case WindowKey::Pause:
            TogglePause();
            break;
        case WindowKey::Screenshot:
            Screenshot();
            break;
        case WindowKey::None:
            break;
        }
        Redraw = true;
    }

    // Stops the music and the frame clock together, and starts them again where they were:
    // the output stops taking samples, so the clock stops where the sound stops.
    void TogglePause() {
        if (Clock.Paused()) {
            Clock.Resume();
            if (Device != 0 && Source != nullptr) SDL_PauseAudioDevice(Device, 0);
        } else {
            Clock.Pause();
            if (Device != 0) SDL_PauseAudioDevice(Device, 1);
        }
    }

    // Writes the frame being shown as the offline backend would write it (640 x 480 at 4:3,
    // named by show frame), without the overlay.
    void Screenshot() {
        if (Showing == nullptr) return;
        std::error_code ec;
        std::filesystem::create_directories(Options.ScreenshotDir, ec);
        const auto path = Options.ScreenshotDir / OfflineFrameName(Showing->Number);
        std::string why;
        if (WritePng(path, CaptureFrame(*Showing, true), &why)) {
            std::fprintf(stderr, "trox: screenshot of frame %" PRIu64 " written to %s\n",
                         Showing->Number, path.c_str());
        } else {
            std::fprintf(stderr, "trox: cannot write the screenshot %s: %s\n", path.c_str(),
                         why.c_str());
        }
    }

    void ToggleFullscreen() {
        if (Window == nullptr) return;
        const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    }

    LiveOptions Options;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    int TextureWidth = 0, TextureHeight = 0;
    std::vector<uint32_t> Pixels;
    const DisplayFrame* Showing = nullptr; // the frame on the window while a frame ends
    bool Redraw = false;                   // the window must be drawn again
    uint64_t FramesEnded = 0;

    bool OverlayOn = false;
    Canvas OverlayCanvas;
    SDL_Texture* OverlayTexture = nullptr;
    int OverlayWidth = 0, OverlayHeight = 0;

    SDL_AudioDeviceID Device = 0;
    AudioFormat Format;
    int BufferFrames = AudioBufferFrames;
    AudioSource* Source = nullptr;
    std::vector<int16_t> MixBuffer; // audio thread only
    FrameClock Clock;
};
} // namespace

std::unique_ptr<PlatformBackend> MakeSdlBackend(const LiveOptions& options, std::string& error) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->Open(error)) return nullptr;
    return backend;
}

std::vector<std::string> AudioOutputNames() {
    std::vector<std::string> names;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return names;
}
