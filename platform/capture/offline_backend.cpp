// The offline backend: frames and audio advance together, 630 samples a frame.
#include "platform/capture/offline_backend.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/output_file.h"
#include "platform/capture/png_file.h"
#include "platform/capture/wav_writer.h"
#include "platform/shared/frame_image.h"
#include "platform/shared/rendering_backend.h"

namespace {
class OfflineBackend final : public RenderingBackend {
  public:
    explicit OfflineBackend(const OfflineOptions& options)
        : RenderingBackend(options.Progress, options.EstimatedFrames, options.MaxFrames),
          Options(options) {}
    ~OfflineBackend() override {
        // A run that ended before its first frame leaves whatever was under the WAV's name as
        // it was; one that ended later keeps what it wrote.
        std::string why;
        if (Wav.File != nullptr) CloseWav(Wav, Started, why);
        Progress.End();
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
            // The probe is made exclusively under a fresh name: a link planted in the folder
            // is never written through.
            std::filesystem::path probe;
            const int fd = CreateFreshFile(Options.FramesDir / ".trox-probe", probe);
            if (fd < 0) {
                error = "cannot write frames into " + Options.FramesDir.string() + ": " +
                        std::strerror(errno);
                return false;
            }
            close(fd);
            std::filesystem::remove(probe, ec);
        }
        std::string why;
        if (!Options.WavPath.empty() && !OpenWav(Wav, Options.WavPath, OfflineRate, 2, why)) {
            error = "cannot write " + Options.WavPath.string() + ": " + why;
            return false;
        }
        return true;
    }

    // The WAV is complete: its header is written and it takes its name.
    bool CompleteOutputs() override {
        std::string why;
        if (Wav.File == nullptr || CloseWav(Wav, true, why)) return true;
        Progress.End();
        std::fprintf(stderr, "trox: cannot write %s: %s\n", Options.WavPath.c_str(), why.c_str());
        return false;
    }

    bool AudioHeard() override { return !Options.WavPath.empty(); }

    void EndFrame(const DisplayFrame& frame) override {
        CheckInterruptSignals();
        Started = true;
        WriteFrame(frame);
        WriteAudio(Audio.Advance());
        FrameRendered(frame);
    }

  private:
    // Frames are named and chosen by their show frame number.
    void WriteFrame(const DisplayFrame& frame) {
        const uint64_t number = frame.Number;
        // The first frame shown (after a seek, its scene's first): a range that ends before it
        // can write nothing, and that is said at once rather than found at the end.
        if (!FirstShown) {
            FirstShown = true;
            if (!Options.FramesDir.empty() && Options.LastFrame < number)
                std::fprintf(stderr,
                             "trox: --range %" PRIu64 "-%" PRIu64 " ends before frame %" PRIu64
                             ", the first one shown: no frame will be written\n",
                             Options.FirstFrame, Options.LastFrame, number);
        }
        if (Options.FramesDir.empty() || number < Options.FirstFrame ||
            number > Options.LastFrame || (number - Options.FirstFrame) % Options.Every != 0)
            return;
        const RgbImage image = CaptureFrame(frame, !Options.Raw);
        const auto path = Options.FramesDir / OfflineFrameName(number);
        std::string why;
        if (!WritePng(path, image, &why)) Fail("cannot write " + path.string() + ": " + why);
    }

    void WriteAudio(std::span<const int16_t> samples) {
        std::string why;
        if (Wav.File != nullptr && !WriteWav(Wav, samples, why))
            Fail("cannot write " + Options.WavPath.string() + ": " + why);
    }

    // Ends the show over an output that cannot be written: the line says why, the WAV is
    // closed with what it holds.
    [[noreturn]] void Fail(const std::string& message) {
        Progress.End();
        std::fprintf(stderr, "trox: %s\n", message.c_str());
        std::string why;
        if (Wav.File != nullptr) CloseWav(Wav, true, why);
        throw ShowInterrupted{1};
    }

    OfflineOptions Options;
    WavWriter Wav;
    bool FirstShown = false;
    bool Started = false; // a frame has been rendered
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
