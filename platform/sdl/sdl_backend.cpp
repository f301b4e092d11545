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

#include "platform/capture/offline_backend.h"
#include "platform/capture/png_file.h"
#include "platform/sdl/window_icon.h"
#include "platform/shared/frame_clock.h"
#include "platform/shared/frame_image.h"
#include "platform/shared/overlay.h"

namespace {
constexpr int AudioBufferFrames = 1024;
// The overlay is drawn at a whole multiple of its size: one panel pixel for every this many
// rows of the picture, at least one.
constexpr int OverlayRowsPerPixel = 360;

// Sends standard error to /dev/null while it lives.
struct QuietStandardError {
    int Saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    QuietStandardError() {
        // Standard error that was not open is left alone: the descriptor may be the display
        // connection's by now.
        if (Saved < 0) return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            if (null != STDERR_FILENO) close(null);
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
        : Options(options), Clock(options.Time != nullptr ? *options.Time : SteadyTime()) {
        Clock.SetAudioDelay(std::clamp(options.AudioDelay, -MaxAudioDelay, MaxAudioDelay));
    }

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
        // The window's class is the desktop id, so that a dock ties the window to the menu
        // entry (and its icon); a class the user set in the environment stays.
        setenv("SDL_VIDEO_X11_WMCLASS", TROX_APP_ID, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", TROX_APP_ID, 0);
        SDL_SetHint(SDL_HINT_APP_NAME, "TROX");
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
            if (Window == nullptr) return;
            if (!Options.KeepWindow) {
                SDL_HideWindow(Window);
                return;
            }
            // The show starts again: the window stays, black, until it does.
            SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
            SDL_RenderClear(Renderer);
            SDL_RenderPresent(Renderer);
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
        // Counted from the first frame shown, through every round of a loop and every jump.
        if (Options.MaxFrames != 0 && FramesEnded >= Options.MaxFrames) throw ShowInterrupted{0};
    }

    void Delay(int milliseconds) override {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            CheckInterruptSignals();
            // A window kept between rounds of --loop can be closed during the farewell text.
            if (Window != nullptr) PumpEvents();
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
        ResumeAudio(source, rate, {framesPassed, 0});
    }

    void ResumeAudio(AudioSource* source, int rate, const AudioPlace& place) override {
        if (Device != 0) SDL_LockAudioDevice(Device);
        Source = source;
        Rate = rate;
        Clock.Start(source, rate, place.FramesPassed, Device != 0, BufferFrames,
                    place.SamplesTaken);
        if (Device != 0) {
            SDL_UnlockAudioDevice(Device);
            SDL_PauseAudioDevice(Device, source == nullptr || Clock.Paused() ? 1 : 0);
        }
    }

    std::optional<AudioPlace> HoldAudio() override {
        // Under the device's lock (SDL's locks nest), so that the output takes nothing between
        // the count and the stop.
        if (Device != 0) SDL_LockAudioDevice(Device);
        const AudioPlace place = Clock.Place();
        ResumeAudio(nullptr, Rate, place);
        if (Device != 0) SDL_UnlockAudioDevice(Device);
        return place;
    }

    // The last picture, dimmed, with what is sought over it; the window keeps answering.
    void ShowSeeking(const std::string& caption) override {
        PumpEvents();
        if (Renderer == nullptr || Texture == nullptr) return;
        if ((SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
        // The picture stays as it is drawn: it is drawn again only for a new caption or when
        // the window asks (resized, exposed), so the seek keeps the processor to itself.
        if (caption == SeekingShown && !Redraw) return;
        SeekingShown = caption;
        Redraw = false;
        const SDL_Rect target = PictureRect();
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_SetTextureColorMod(Texture, 96, 96, 96);
        SDL_RenderCopy(Renderer, Texture, nullptr, &target);
        SDL_SetTextureColorMod(Texture, 255, 255, 255);
        DrawTag(caption.c_str(), OverlayCanvas);
        PutOverlay(target);
        SDL_RenderPresent(Renderer);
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
        SeekingShown.clear();
        if (Renderer == nullptr || frame.Width <= 0 || frame.Height <= 0) return;
        // A hidden window shows nothing; the clock goes on with the music.
        if ((SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
        MakeTexture(frame.Width, frame.Height);
        if (Texture == nullptr) return;
        ConvertFrame(frame, Pixels);
        SDL_UpdateTexture(Texture, nullptr, Pixels.data(), TextureWidth * 4);
        const SDL_Rect target = PictureRect();
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, &target);
        DrawOverlayOver(frame, target);
        SDL_RenderPresent(Renderer);
    }

    // Where the picture goes in the window: the largest 4:3 rectangle, centred.
    SDL_Rect PictureRect() const {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(Renderer, &outW, &outH);
        const PixelRect fit = FitFourThree(outW, outH);
        return SDL_Rect{fit.X, fit.Y, fit.Width, fit.Height};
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

    // The overlay (F1), or a tag while paused or just after the audio delay changed, over the
    // picture: drawn on the window only, never into the frame.
    void DrawOverlayOver(const DisplayFrame& frame, const SDL_Rect& picture) {
        if (DrawWindowOverlay(OverlayOn, frame.Number, Clock, Time().Now() < DelayTagUntil,
                              OverlayCanvas))
            PutOverlay(picture);
    }

    // Puts the overlay's canvas over the picture's top left corner.
    void PutOverlay(const SDL_Rect& picture) {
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
        SetIcon();
        if (Options.Fullscreen) SDL_ShowCursor(SDL_DISABLE);
    }

    // The program's icon on the window, for window lists and docks that ask the window.
    void SetIcon() {
        RgbImage icon = WindowIcon();
        if (icon.Pixels.empty()) return;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.Pixels.data(), icon.Width, icon.Height, 32,
                                               icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return;
        SDL_SetWindowIcon(Window, surface);
        SDL_FreeSurface(surface);
    }

    // The keys the window keeps for itself: they never reach the show's keyboard filter.
    enum class WindowKey {
        None,
        Fullscreen,
        Overlay,
        Pause,
        Screenshot,
        DelayDown,
        DelayUp,
        NextScene,
        SceneBack,
        ShowStart
    };
    static WindowKey WindowKeyOf(const SDL_Keysym& key) {
        if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) return WindowKey::Fullscreen;
        switch (key.scancode) {
        case SDL_SCANCODE_LEFTBRACKET:
            return WindowKey::DelayDown;
        case SDL_SCANCODE_RIGHTBRACKET:
            return WindowKey::DelayUp;
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_RIGHT:
            return WindowKey::NextScene;
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_LEFT:
            return WindowKey::SceneBack;
        case SDL_SCANCODE_HOME:
            return WindowKey::ShowStart;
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
            // Held down, only the delay keys go on stepping.
            const bool steps = windowKey == WindowKey::DelayDown || windowKey == WindowKey::DelayUp;
            if (key.repeat == 0 || steps) DoWindowKey(windowKey);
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
        case WindowKey::DelayDown:
        case WindowKey::DelayUp:
            ChangeAudioDelay(key == WindowKey::DelayUp ? AudioDelayStep : -AudioDelayStep);
            break;
        case WindowKey::NextScene:
            RequestChapter(ChapterKey::Next);
            break;
        case WindowKey::SceneBack:
            RequestChapter(ChapterKey::Back);
            break;
        case WindowKey::ShowStart:
            RequestChapter(ChapterKey::First);
            break;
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

    // Moves the audio delay by Step milliseconds, within its limits, and says so on the window
    // for two seconds and on the terminal (the value to give --audio-delay next time).
    void ChangeAudioDelay(int step) {
        const int delay = std::clamp(Clock.AudioDelay() + step, -MaxAudioDelay, MaxAudioDelay);
        Clock.SetAudioDelay(delay);
        DelayTagUntil = Time().Now() + 2'000'000'000;
        std::fprintf(stderr, "trox: audio delay %d ms\n", delay);
    }

    TimeSource& Time() { return Options.Time != nullptr ? *Options.Time : SteadyTime(); }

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
    std::string SeekingShown;              // the seek's caption the window shows ("" none)
    uint64_t FramesEnded = 0;

    bool OverlayOn = false;
    Canvas OverlayCanvas;
    SDL_Texture* OverlayTexture = nullptr;
    int OverlayWidth = 0, OverlayHeight = 0;

    int64_t DelayTagUntil = 0; // the delay's tag shows until then

    SDL_AudioDeviceID Device = 0;
    int Rate = 44100; // the source's rate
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
