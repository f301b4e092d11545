// The live backend over SDL2.
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/frame_image.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int AudioBufferFrames = 1024;
// A frame waits at most this long for the audio clock before it goes on by the wall clock
// (an audio device that stalls must not stop the show).
constexpr auto LongestWait = std::chrono::milliseconds(60);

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
    explicit SdlBackend(const LiveOptions& options) : Options(options) {}

    ~SdlBackend() override {
        CloseAudio();
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
        if (Window != nullptr) SDL_DestroyWindow(Window);
        SDL_Quit();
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
        ClockStart = Clock::now();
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
        Present(frame);
        PumpEvents();
        WaitForNextFrame();
        PumpEvents();
        if (Options.MaxFrames != 0 && frame.Number + 1 >= Options.MaxFrames)
            throw ShowInterrupted{0};
    }

    void Delay(int milliseconds) override {
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < until) {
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
        Rate = rate > 0 ? rate : 44100;
        const uint64_t heard = framesPassed * static_cast<uint64_t>(Rate) / 70;
        FrameOrigin = heard;
        WallBase = heard;
        MixedBeforeCallback = heard;
        MixedTotal = heard;
        CallbackTicks = 0;
        LastHeard = heard;
        Dropped = heard;
        ClockStart = Clock::now();
        FramesCounted = 0;
        if (Device != 0) {
            SDL_UnlockAudioDevice(Device);
            SDL_PauseAudioDevice(Device, source == nullptr ? 1 : 0);
        }
    }

    void CloseAudio() override {
        if (Device == 0) return;
        SDL_CloseAudioDevice(Device);
        Device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint64_t HeardSample() override {
        if (Device == 0 || Source == nullptr) return WallClockSample();
        // The callback queues its samples behind a buffer that is still playing: what is heard
        // now is about one buffer behind what the last callback began with, plus the time
        // since that callback.
        const uint64_t mixed = MixedBeforeCallback.load();
        const int64_t ticks = CallbackTicks.load();
        if (ticks == 0) return LastHeard;
        const double since =
            std::chrono::duration<double>(Clock::now().time_since_epoch()).count() -
            static_cast<double>(ticks) / 1e9;
        double heard = static_cast<double>(mixed) - BufferFrames + since * Rate;
        heard = std::min(heard, static_cast<double>(mixed));
        const uint64_t value = heard > 0 ? static_cast<uint64_t>(heard) : 0;
        LastHeard = std::max(LastHeard, value);
        return LastHeard;
    }

    void Present(const DisplayFrame& frame) override {
        if (Renderer == nullptr || frame.Width <= 0 || frame.Height <= 0) return;
        MakeTexture(frame.Width, frame.Height);
        if (Texture == nullptr) return;
        ConvertFrame(frame, Pixels);
        SDL_UpdateTexture(Texture, nullptr, Pixels.data(), TextureWidth * 4);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(Renderer, &outW, &outH);
        // The largest 4:3 rectangle in the window, centred: both modes filled a 4:3 monitor.
        SDL_Rect target{0, 0, outW, outH};
        if (outW * 3 > outH * 4) {
            target.w = outH * 4 / 3;
            target.x = (outW - target.w) / 2;
        } else {
            target.h = outW * 3 / 4;
            target.y = (outH - target.h) / 2;
        }
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, &target);
        SDL_RenderPresent(Renderer);
    }

  private:
    void MakeTexture(int width, int height) {
        if (Renderer == nullptr || (width == TextureWidth && height == TextureHeight)) return;
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        TextureWidth = width;
        TextureHeight = height;
        Pixels.assign(static_cast<size_t>(width) * height, 0);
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
        const auto now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
        CallbackTicks.store(now);
        MixedBeforeCallback.store(MixedTotal);
        MixedTotal += frames;
    }

    void WriteSample(Uint8* stream, size_t index, int value) const {
        if (Format.Bits == 8) {
            stream[index] = static_cast<Uint8>((value >> 8) + 128);
        } else {
            const auto sample = static_cast<int16_t>(value);
            std::memcpy(stream + 2 * index, &sample, sizeof sample);
        }
    }

    // Without an audio output the clock is the wall clock, and the music is taken at its pace
    // and dropped, so that positions and rows still advance.
    uint64_t WallClockSample() {
        const double seconds = std::chrono::duration<double>(Clock::now() - ClockStart).count();
        const auto heard = WallBase + static_cast<uint64_t>(seconds * Rate);
        if (Source != nullptr && Device == 0 && heard > Dropped) {
            std::vector<int16_t> scratch(2 * (heard - Dropped));
            Source->Mix(scratch.data(), heard - Dropped);
            Dropped = heard;
        }
        return heard;
    }

    uint64_t FrameBoundary(uint64_t frame) const {
        return FrameOrigin + frame * static_cast<uint64_t>(Rate) / 70;
    }

    // Waits until the clock passes the next frame boundary, then counts every frame that
    // passed: a pass that overran its frame lets the count jump, as the old interrupt did.
    void WaitForNextFrame() {
        CheckAudioAlive();
        const auto started = Clock::now();
        while (HeardSample() < FrameBoundary(FramesCounted + 1)) {
            if (Clock::now() - started > LongestWait) {
                // The audio clock stalled; go on with the frame.
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const uint64_t heard = HeardSample();
        bool counted = false;
        while (FrameBoundary(FramesCounted + 1) <= heard || !counted) {
            ++FramesCounted;
            RunFrameCallback();
            counted = true;
        }
    }

    // An output that has called back once and then stays silent this long is gone (a sound
    // server that restarted without a word).
    static constexpr std::chrono::seconds SilentOutput{1};

    void CheckAudioAlive() {
        if (Device == 0 || Source == nullptr) return;
        const int64_t ticks = CallbackTicks.load();
        const auto last =
            ticks != 0 ? Clock::time_point(std::chrono::nanoseconds(ticks)) : ClockStart;
        if (Clock::now() - last > SilentOutput) LoseAudio("the audio output stopped");
    }

    // The audio output is gone: the show goes on in silence, its clock running on from what
    // was last heard at the wall clock's pace, the music taken and dropped as it is due.
    void LoseAudio(const char* why) {
        if (Device == 0) return;
        const uint64_t heard = HeardSample();
        SDL_CloseAudioDevice(Device); // the audio thread is finished with the source after this
        Device = 0;
        std::fprintf(stderr, "trox: %s; the show goes on in silence\n", why);
        WallBase = heard;
        ClockStart = Clock::now();
        Dropped = MixedTotal;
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
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
                    ToggleFullscreen();
                } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !event.key.repeat) {
                    DeliverKey(0x01);
                } else {
                    DeliverKey(0x02); // any other make code
                }
                break;
            case SDL_KEYUP:
                DeliverKey(event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? 0x81 : 0x82);
                break;
            default:
                break;
            }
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

    SDL_AudioDeviceID Device = 0;
    AudioFormat Format;
    int BufferFrames = AudioBufferFrames;
    AudioSource* Source = nullptr;
    int Rate = 44100;
    std::vector<int16_t> MixBuffer; // audio thread only
    uint64_t MixedTotal = 0;        // audio thread only
    std::atomic<uint64_t> MixedBeforeCallback{0};
    std::atomic<int64_t> CallbackTicks{0};
    uint64_t LastHeard = 0;
    uint64_t Dropped = 0;
    Clock::time_point ClockStart;
    uint64_t FrameOrigin = 0; // the sample frame 0 of the frame clock starts at
    uint64_t WallBase = 0;    // the sample heard when the wall clock took over (ClockStart)
    uint64_t FramesCounted = 0;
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
