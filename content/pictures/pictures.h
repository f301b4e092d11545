// The default pictures: PCX files drawn by procedural recipes.
#pragma once

#include <filesystem>

namespace content {
// Writes every PCX picture of the default set into Dir.
void WritePictures(const std::filesystem::path& dir);
// Writes a PNG preview of every picture (through its palette) into Dir.
void WritePicturePreviews(const std::filesystem::path& dir);
} // namespace content
