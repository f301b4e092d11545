// Reading back pictures and videos.
#include "support/media_reader.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/capture/png_file.h"
#include "support/show_runner.h"

namespace {
// What Command writes on its standard output.
std::string Output(const std::string& command) {
    // Collects the command's whole standard output until end of file; the result is empty when the
    // pipe cannot be opened.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}
} // namespace

bool ReadPng(const std::filesystem::path& path, RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // The format is set after the header is read and before PNG_IMAGE_SIZE, which sizes the buffer
    // from it. Asking for RGB makes libpng convert grey and paletted files.
    png.format = PNG_FORMAT_RGB;
    image.Width = static_cast<int>(png.width);
    image.Height = static_cast<int>(png.height);
    image.Pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 lets libpng use packed rows of Width times 3 bytes.
    const bool ok = png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

bool HasFfmpeg() {
    return std::system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null") == 0;
}

// ":0" picks the first stream of that type, and the default writer with no key prints the bare
// value. Trailing line ends are cut, so "70/1\n" comes back as "70/1".
std::string ProbeStream(const std::filesystem::path& path, const char* stream, const char* entry) {
    std::string value = Output(std::string("ffprobe -v error -select_streams ") + stream +
                               ":0 -show_entries stream=" + entry +
                               " -of default=noprint_wrappers=1:nokey=1 " + Quote(path.string()));
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

DecodedVideo DecodeVideo(const std::filesystem::path& path, const std::set<size_t>& keep) {
    DecodedVideo video;
    // A missing stream gives an empty string, which atoi turns into 0, so the function returns
    // with no frames decoded.
    video.Width = std::atoi(ProbeStream(path, "v", "width").c_str());
    video.Height = std::atoi(ProbeStream(path, "v", "height").c_str());
    if (video.Width <= 0 || video.Height <= 0) return video;
    // Every coded frame once: containers that keep time in milliseconds (WebM) give 70 a second
    // uneven steps, which a constant-rate output would even out by doubling or dropping frames.
    const std::string command = "ffmpeg -v error -i " + Quote(path.string()) +
                                " -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return video;
    RgbImage frame;
    frame.Width = video.Width;
    frame.Height = video.Height;
    frame.Pixels.resize(static_cast<size_t>(video.Width) * video.Height * 3);
    // Each read must fill a whole frame of Width times Height times 3 bytes, which is 2,073,600
    // for 960x720. A short read at the end stops the loop and is not counted.
    while (fread(frame.Pixels.data(), 1, frame.Pixels.size(), pipe) == frame.Pixels.size()) {
        if (keep.count(video.Frames) != 0) video.Kept[video.Frames] = frame;
        ++video.Frames;
    }
    pclose(pipe);
    return video;
}

std::vector<int16_t> DecodeAudio(const std::filesystem::path& path) {
    const std::string bytes = Output("ffmpeg -v error -i " + Quote(path.string()) +
                                     " -map 0:a -f s16le -ar 44100 -ac 2 -");
    // An odd last byte is dropped. Each pair is little-endian, so the bytes 0x34, 0x12 give
    // 0x1234.
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return samples;
}

RgbImage ScaleNearest(const RgbImage& frame, int width, int height) {
    RgbImage out;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // (2y+1)*H/(2h) is the floor of (y+0.5)*H/h, the source row under the pixel's centre.
        // Doubling 200 rows to 400, output rows 0 and 1 take row 0, and rows 2 and 3 take row 1.
        const long sy = (2L * y + 1) * frame.Height / (2L * height);
        for (int x = 0; x < width; ++x) {
            const long sx = (2L * x + 1) * frame.Width / (2L * width);
            for (int c = 0; c < 3; ++c) {
                out.Pixels[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    frame.Pixels[(static_cast<size_t>(sy) * frame.Width + sx) * 3 + c];
            }
        }
    }
    return out;
}

double Psnr(const RgbImage& a, const RgbImage& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size()) return 0;
    double error = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        const double d = static_cast<double>(a.Pixels[i]) - b.Pixels[i];
        error += d * d;
    }
    // Equal images would divide by zero below, so they return 1000 instead.
    if (error == 0) return 1000;
    // The mean squared error runs over every channel byte. A difference of 1 in every byte gives
    // 10*log10(65025), about 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 / (error / static_cast<double>(a.Pixels.size())));
}
