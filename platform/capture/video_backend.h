// The video backend: renders the show exactly as the offline backend does (1/70 s of music a
// frame) straight into a video file through the ffmpeg program. Frames and audio go to ffmpeg
// through pipes, never through files; the video is written under a temporary name and given
// its own only when the show ended as it should.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/video_options.h"
#include "platform/platform.h"

// The arguments ffmpeg is started with to write Options' video into Output (a name ffmpeg
// takes as it stands, such as "file:/abs/path"): raw frames of Width x Height at 70 a second
// on its standard input, 44100 Hz stereo 16-bit audio on fd 3.
std::vector<std::string> FfmpegArguments(const VideoOptions& options, VideoFormat format,
                                         const std::string& output);

// Makes the video backend and starts ffmpeg; fails (nullptr, with Error set in one line) when
// the name has no known extension, ffmpeg is not installed, or the file cannot be written.
std::unique_ptr<PlatformBackend> MakeVideoBackend(const VideoOptions& options, std::string& error);
