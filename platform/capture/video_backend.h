// The video backend: renders the show exactly as the offline backend does (1/70 s of music a
// frame) straight into a video file through the ffmpeg program. Frames and audio go to ffmpeg
// through pipes, never through files; the video is written under a temporary name and given
// its own only when the show ended as it should.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// The kinds of file a video can be, by the name's extension.
enum class VideoFormat {
    Mp4,  // H.264 and AAC: plays everywhere
    Webm, // VP9 and Opus: for the web
    Mkv,  // lossless H.264 (RGB) and FLAC: every frame and sample exact, for editing
};

struct VideoOptions {
    std::filesystem::path Path;
    int Width = 960; // the video's size; the picture is the largest 4:3 rectangle in it
    int Height = 720;
    uint64_t MaxFrames = 0;       // end the show after this many frames; 0 never
    bool Progress = false;        // draw a progress line on standard error
    uint64_t EstimatedFrames = 0; // the frame the show is expected to end at, for the line
    std::string Program = "ffmpeg";
    // libx264's speed for .mp4: the fastest, which keeps an export well ahead of the show on
    // two cores (see bench/video_bench.cpp for what the others cost and save).
    std::string H264Preset = "ultrafast";
};

// True when the frames of Format go to ffmpeg as RGB (the lossless file); the others take them
// as YUV 4:2:0, made by the show.
bool SendsRgb(VideoFormat format);

// The format a file named Path is written in; nothing for an extension that is none of .mp4,
// .webm, .mkv (in any case).
std::optional<VideoFormat> VideoFormatFor(const std::filesystem::path& path);

// The arguments ffmpeg is started with to write Options' video into Output: raw RGB frames of
// Width x Height at 70 a second on its standard input, 44100 Hz stereo 16-bit audio on fd 3.
std::vector<std::string> FfmpegArguments(const VideoOptions& options, VideoFormat format,
                                         const std::string& output);

// Makes the video backend and starts ffmpeg; fails (nullptr, with Error set in one line) when
// the name has no known extension, ffmpeg is not installed, or the file cannot be written.
std::unique_ptr<PlatformBackend> MakeVideoBackend(const VideoOptions& options, std::string& error);
