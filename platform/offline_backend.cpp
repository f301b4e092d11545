// The offline backend: frames and audio advance together, 630 samples a frame.
#include "platform/offline_backend.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/frame_image.h"
#include "platform/wav_writer.h"

namespace {
class OfflineBackend final : public PlatformBackend {
  public:
    explicit OfflineBackend(const OfflineOptions& options) : Options(options) {}
    ~OfflineBackend() override {
        if (Wav.File != nullptr) CloseWav(Wav);
        EndProgressLine();
    }

    // Makes sure both outputs can be written before the first frame.
    bool Open(std::string& error) {
        std::error_code ec;
        if (!Options.FramesDir.empty()) {
            std::filesystem::create_directories(Options.FramesDir, ec);
            if (ec) {
                error = "cannot make " + Options.FramesDir.string() + ": " + ec.message();
                return false;
            }
            const auto probe = Options.FramesDir / ".trox-probe";
            std::FILE* file = std::fopen(probe.c_str(), "wb");
            if (file == nullptr) {
                error = "cannot write frames into " + Options.FramesDir.string() + ": " +
                        std::strerror(errno);
                return false;
            }
            std::fclose(file);
            std::filesystem::remove(probe, ec);
        }
        if (!Options.WavPath.empty() && !OpenWav(Wav, Options.WavPath, OfflineRate, 2)) {
            error = "cannot write " + Options.WavPath.string() + ": " + std::strerror(errno);
            if (Wav.File != nullptr) CloseWav(Wav);
            return false;
        }
        return true;
    }

    // The show back in text mode: its console text follows, so the progress line ends here.
    void DisplayModeChanged(int width, int height) override {
        if (width == 0 && height == 0 && Frame > 0) EndProgressLine();
    }

    void Present(const DisplayFrame& frame) override { WriteFrame(frame); }

    void EndFrame(const DisplayFrame& frame) override {
        CheckInterruptSignals();
        Present(frame);
        AdvanceAudio();
        Frame = frame.Number + 1;
        RunFrameCallback();
        if (Options.Progress && !ProgressEnded && (Frame % 35 == 0)) DrawProgress();
        if (Options.MaxFrames != 0 && Frame >= Options.MaxFrames) throw ShowInterrupted{0};
    }

    // Console waits take no time offline.
    void Delay(int) override {}

    std::optional<AudioFormat> OpenAudio(const AudioFormat&) override {
        OutputOpen = true;
        return AudioFormat{OfflineRate, 2, 16};
    }
    void StartAudio(AudioSource* source, int rate, uint64_t framesPassed) override {
        Source = source;
        // An open output mixes at 44100 Hz (the format OpenAudio gave).
        SourceRate = OutputOpen || rate <= 0 ? OfflineRate : rate;
        SourceFrames = framesPassed;
        Heard = SourceFrames * static_cast<uint64_t>(SourceRate) / 70;
    }
    void CloseAudio() override {
        Source = nullptr;
        OutputOpen = false;
    }
    uint64_t HeardSample() override { return Heard; }

  private:
    // Frames are named and chosen by their show frame number.
    void WriteFrame(const DisplayFrame& frame) {
        const uint64_t number = frame.Number;
        if (Options.FramesDir.empty() || number < Options.FirstFrame ||
            number > Options.LastFrame || (number - Options.FirstFrame) % Options.Every != 0)
            return;
        const RgbImage image = CaptureFrame(frame, !Options.Raw);
        const auto path = Options.FramesDir / OfflineFrameName(number);
        std::string why;
        if (!WritePng(path, image, &why)) Fail("cannot write " + path.string() + ": " + why);
    }

    // Takes one frame of audio from the source: 630 samples at 44100 Hz. Without an open
    // output (silence was chosen) the source is still taken, at its own rate, so that the
    // music advances, and what is written is silence.
    void AdvanceAudio() {
        ++SourceFrames;
        const uint64_t due = SourceFrames * static_cast<uint64_t>(SourceRate) / 70;
        if (Source != nullptr) {
            Mixed.resize(2 * (due - Heard));
            Source->Mix(Mixed.data(), due - Heard);
        }
        Heard = due;
        if (Source != nullptr && OutputOpen) {
            Samples.assign(Mixed.begin(), Mixed.end());
        } else {
            Samples.assign(2 * OfflineSamplesPerFrame, 0);
        }
        if (Wav.File != nullptr && !WriteWav(Wav, Samples))
            Fail("cannot write " + Options.WavPath.string() + ": " + std::strerror(errno));
    }

    // Ends the show over an output that cannot be written: the line says why, the WAV is
    // closed with what it holds.
    [[noreturn]] void Fail(const std::string& message) {
        EndProgressLine();
        std::fprintf(stderr, "trox: %s\n", message.c_str());
        if (Wav.File != nullptr) CloseWav(Wav);
        throw ShowInterrupted{1};
    }

    // Draws the bar full and ends its line, once.
    void EndProgressLine() {
        if (!Options.Progress || ProgressEnded) return;
        ProgressEnded = true;
        DrawProgress(true);
        std::fputc('\n', stderr);
    }

    void DrawProgress(bool done = false) const {
        constexpr int Width = 30;
        const uint64_t total =
            done ? std::max<uint64_t>(Frame, 1) : std::max(Options.EstimatedFrames, Frame + 1);
        const int filled = static_cast<int>(Frame * Width / total);
        char bar[Width + 1];
        for (int i = 0; i < Width; ++i)
            bar[i] = i < filled ? '#' : '.';
        bar[Width] = 0;
        const uint64_t seconds = Frame / 70;
        std::fprintf(stderr, "\r[%s] %3d%%  frame %" PRIu64 "  %" PRIu64 ":%02" PRIu64 " ", bar,
                     static_cast<int>(Frame * 100 / total), Frame, seconds / 60, seconds % 60);
        std::fflush(stderr);
    }

    OfflineOptions Options;
    WavWriter Wav;
    AudioSource* Source = nullptr;
    int SourceRate = OfflineRate;
    uint64_t SourceFrames = 0; // frames since the source started
    bool OutputOpen = false;
    std::vector<int16_t> Mixed;   // what the source gave for the frame
    std::vector<int16_t> Samples; // what is written for the frame
    uint64_t Heard = 0;
    uint64_t Frame = 0; // show frames ended so far
    bool ProgressEnded = false;
};
} // namespace

std::string OfflineFrameName(uint64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06" PRIu64 ".png", frame);
    return name;
}

std::unique_ptr<PlatformBackend> MakeOfflineBackend(const OfflineOptions& options,
                                                    std::string& error) {
    auto backend = std::make_unique<OfflineBackend>(options);
    if (!backend->Open(error)) return nullptr;
    return backend;
}
