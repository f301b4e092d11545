// The video backend.
#include "platform/capture/video_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/capture/ffmpeg_pipe.h"
#include "platform/capture/yuv_frame.h"
#include "platform/shared/frame_image.h"
#include "platform/shared/rendering_backend.h"

namespace {
// The name the video is written under until it is complete: hidden, beside the real one (so
// that giving it its name is a rename on the same disk).
std::filesystem::path TemporaryPath(const std::filesystem::path& path) {
    // Appended piece by piece: GCC 12 takes `"." + std::string&&` for an overlapping copy
    // (a false -Wrestrict, GCC bug 105329).
    std::string name = ".";
    name += path.filename().string();
    name += ".";
    name += std::to_string(getpid());
    name += ".part";
    return path.parent_path() / name;
}

// The name ffmpeg is given for the file it writes: through its file protocol and absolute, so
// that whatever the name holds (a leading "-", "pipe:" or another protocol's prefix, spaces)
// it is taken as a plain file and never as an option or a protocol.
std::string FfmpegOutput(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return "file:" + (ec ? path : absolute).string();
}

class VideoBackend final : public RenderingBackend {
  public:
    VideoBackend(const VideoOptions& options, VideoFormat format)
        : RenderingBackend(options.Progress, options.EstimatedFrames, options.MaxFrames),
          Options(options), Format(format), Temporary(TemporaryPath(options.Path)) {}

    ~VideoBackend() override {
        // Not finished: the show failed or was stopped, and nothing is left behind.
        Progress.End();
        Discard();
    }

    bool Open(std::string& error) {
        const std::string program = FindProgram(Options.Program);
        if (program.empty()) {
            error = "--video needs the ffmpeg program, which is not installed (bash "
                    "scripts/install-deps.sh video installs it)";
            return false;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(Options.Path, ec)) {
            error = "cannot write " + Options.Path.string() + ": it is a directory";
            return false;
        }
        // Made here first, so that a path that cannot be written is told before the show runs.
        const int fd = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = "cannot write " + Options.Path.string() + ": " + std::strerror(errno);
            return false;
        }
        close(fd);
        Made = true;
        Ffmpeg.SetStallLimit(Options.StallLimit);
        if (!Ffmpeg.Start(program, FfmpegArguments(Options, Format, FfmpegOutput(Temporary)),
                          error)) {
            Discard();
            return false;
        }
        Picture = FitFourThree(Options.Width, Options.Height);
        const size_t pixels = static_cast<size_t>(Options.Width) * Options.Height;
        Pixels.assign(SendsRgb(Format) ? pixels * 3 : pixels * 3 / 2, 0);
        return true;
    }

    void EndFrame(const DisplayFrame& frame) override {
        CheckInterruptSignals();
        if (SendsRgb(Format)) {
            const size_t stride = static_cast<size_t>(Options.Width) * 3;
            ScaleFrameInto(frame, Picture.Width, Picture.Height,
                           Pixels.data() + static_cast<size_t>(Picture.Y) * stride +
                               static_cast<size_t>(Picture.X) * 3,
                           stride);
        } else {
            ScaleFrameToYuv420(frame, Options.Width, Options.Height, Picture, Pixels, Scratch);
        }
        const std::span<const int16_t> samples = Audio.Advance();
        const std::span<const uint8_t> sound(reinterpret_cast<const uint8_t*>(samples.data()),
                                             samples.size_bytes());
        std::string error;
        if (!Ffmpeg.Write(Pixels, sound, error)) Fail(error);
        ++Frames;
        FrameRendered(frame);
    }

    bool CompleteOutputs() override {
        if (Finished) return true;
        Progress.End();
        std::string error;
        if (!Ffmpeg.Finish(error)) {
            Report(error);
            return false;
        }
        std::error_code ec;
        std::filesystem::rename(Temporary, Options.Path, ec);
        if (ec) {
            Report("cannot put the video under " + Options.Path.string() + ": " + ec.message());
            return false;
        }
        Made = false;
        Finished = true;
        const uint64_t hundredths = Frames * 100 / DisplayRate;
        std::fprintf(stderr,
                     "trox: wrote %s: %" PRIu64 " frames, %" PRIu64 ":%02" PRIu64 ".%02" PRIu64
                     " at %dx%d\n",
                     Options.Path.c_str(), Frames, hundredths / 6000, hundredths / 100 % 60,
                     hundredths % 100, Options.Width, Options.Height);
        return true;
    }

  private:
    // Removes what was written so far and stops ffmpeg.
    void Discard() {
        Ffmpeg.Abandon();
        if (Made) {
            std::error_code ec;
            std::filesystem::remove(Temporary, ec);
            Made = false;
        }
    }

    void Report(const std::string& message) {
        Discard();
        std::fprintf(stderr, "trox: %s; no video was written\n", message.c_str());
    }

    // Ends the show over a video that cannot be made.
    [[noreturn]] void Fail(const std::string& message) {
        Progress.End();
        Report(message);
        throw ShowInterrupted{1};
    }

    VideoOptions Options;
    VideoFormat Format;
    std::filesystem::path Temporary;
    bool Made = false; // the temporary file exists
    bool Finished = false;
    FfmpegPipe Ffmpeg;
    PixelRect Picture;
    std::vector<uint8_t> Pixels;   // one frame of the video, RGB or YUV 4:2:0
    std::vector<uint16_t> Scratch; // for the YUV frames
    uint64_t Frames = 0;           // frames written
};
} // namespace

std::vector<std::string> FfmpegArguments(const VideoOptions& options, VideoFormat format,
                                         const std::string& output) {
    const std::string size = std::to_string(options.Width) + "x" + std::to_string(options.Height);
    std::vector<std::string> arguments = {
        "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error",
        // The frames: raw pixels at exactly 70 a second, in the form the codec takes.
        "-f", "rawvideo", "-pixel_format", SendsRgb(format) ? "rgb24" : "yuv420p", "-video_size",
        size, "-framerate", std::to_string(DisplayRate), "-probesize", "32", "-analyzeduration",
        "0", "-i", "pipe:0",
        // The audio: 630 samples a frame. Nothing is left to find out about either input, so
        // ffmpeg starts on the first bytes (else it reads seconds of audio before it takes a
        // frame, and both sides would wait).
        "-f", "s16le", "-ar", std::to_string(OfflineRate), "-ac", "2", "-probesize", "32",
        "-analyzeduration", "0", "-i", "pipe:3", "-map", "0:v", "-map", "1:a"};
    // The frames come in BT.709's limited range, and the file says so, so that players show
    // their colours as they are.
    const std::vector<std::string> colour = {"-colorspace", "bt709", "-color_primaries", "bt709",
                                             "-color_trc",  "bt709", "-color_range",     "tv"};
    std::vector<std::string> codecs;
    switch (format) {
    case VideoFormat::Mp4:
        // CABAC (on in every preset but ultrafast) makes the file a fifth smaller for a third
        // more of the encoder's time; see bench/video_bench.cpp.
        codecs = {"-c:v",    "libx264", "-preset", options.H264Preset, "-x264-params",
                  "cabac=1", "-crf",    "18",      "-pix_fmt",         "yuv420p"};
        codecs.insert(codecs.end(), colour.begin(), colour.end());
        codecs.insert(codecs.end(),
                      {"-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart", "-f", "mp4"});
        break;
    case VideoFormat::Webm:
        codecs = {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used",
                  "8",    "-row-mt",    "1",         "-crf",     "30",
                  "-b:v", "0",          "-pix_fmt",  "yuv420p"};
        codecs.insert(codecs.end(), colour.begin(), colour.end());
        codecs.insert(codecs.end(),
                      {"-c:a", "libopus", "-b:a", "160k", "-ar", "48000", "-f", "webm"});
        break;
    case VideoFormat::Mkv:
        codecs = {"-c:v",     "libx264rgb", "-preset", "ultrafast", "-qp", "0",
                  "-pix_fmt", "rgb24",      "-c:a",    "flac",      "-f",  "matroska"};
        break;
    }
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    arguments.insert(arguments.end(), {"-y", output});
    return arguments;
}

std::unique_ptr<PlatformBackend> MakeVideoBackend(const VideoOptions& options, std::string& error) {
    const std::optional<VideoFormat> format = VideoFormatFor(options.Path);
    if (!format) {
        error = "--video writes .mp4, .webm or .mkv files, not " + options.Path.string();
        return nullptr;
    }
    auto backend = std::make_unique<VideoBackend>(options, *format);
    if (!backend->Open(error)) return nullptr;
    return backend;
}
