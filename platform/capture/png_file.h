// Writing 8-bit RGB pictures as PNG files (frames, screenshots, contact sheets, icons).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shared/rgb_image.h"

// Writes Image to Path as a PNG file. On failure returns false, leaves nothing under Path (or
// beside it) and, if Why is given, says why in the system's words.
bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* why = nullptr);
