// Reading back what the show wrote: PNG pictures, and video files decoded through ffmpeg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/capture/png_file.h"

// Reads an 8-bit RGB (or grey, or paletted) PNG as RGB. False when it cannot.
bool ReadPng(const std::filesystem::path& path, RgbImage& image);

// True when the ffmpeg and ffprobe programs are there.
bool HasFfmpeg();

// One entry of the first video ("v") or audio ("a") stream of Path as ffprobe tells it (for
// example "r_frame_rate" gives "70/1"); empty when there is none.
std::string ProbeStream(const std::filesystem::path& path, const char* stream, const char* entry);

struct DecodedVideo {
    int Width = 0;
    int Height = 0;
    size_t Frames = 0;               // frames decoded
    std::map<size_t, RgbImage> Kept; // the frames asked for, by index from 0
};
// Decodes every frame of Path's video as RGB, keeping those whose index Keep holds.
DecodedVideo DecodeVideo(const std::filesystem::path& path, const std::set<size_t>& keep);
// Path's audio decoded as 44100 Hz stereo signed 16-bit samples, interleaved.
std::vector<int16_t> DecodeAudio(const std::filesystem::path& path);

// Frame scaled to Width x Height by taking, for each pixel, the frame pixel under its centre:
// how the show scales, written again here from the rule so that the test does not lean on it.
RgbImage ScaleNearest(const RgbImage& frame, int width, int height);
// The peak signal-to-noise ratio of B against A in dB (very large when equal); 0 when their
// sizes differ.
double Psnr(const RgbImage& a, const RgbImage& b);
