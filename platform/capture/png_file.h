// Writing 8-bit RGB pictures as PNG files (frames, screenshots, contact sheets).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A picture of Width x Height pixels, three bytes (red, green, blue) a pixel, rows top down.
struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// Writes Image to Path as a PNG file. On failure returns false, leaves nothing under Path (or
// beside it) and, if Why is given, says why in the system's words.
bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* why = nullptr);
