// What a video recording is asked for: the kind of file (by its name) and the options the
// command line sets. Apart from the video backend so that the command line can check a video's
// name in a build that has no video backend (the page).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
    // How long ffmpeg may take no frame and no sound before the export ends as hung.
    std::chrono::milliseconds StallLimit{60000};
    // libx264's speed for .mp4: the fastest, which keeps an export well ahead of the show on
    // two cores (see bench/video_bench.cpp for what the others cost and save).
    std::string H264Preset = "ultrafast";
};

// True when the frames of Format go to ffmpeg as RGB (the lossless file); the others take them
// as YUV 4:2:0, made by the show.
inline bool SendsRgb(VideoFormat format) {
    return format == VideoFormat::Mkv;
}

// The format a file named Path is written in; nothing for an extension that is none of .mp4,
// .webm, .mkv (in any case).
inline std::optional<VideoFormat> VideoFormatFor(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == ".mp4") return VideoFormat::Mp4;
    if (extension == ".webm") return VideoFormat::Webm;
    if (extension == ".mkv") return VideoFormat::Mkv;
    return std::nullopt;
}
