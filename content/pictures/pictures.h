// The default pictures: PCX files drawn by procedural recipes.
#pragma once

#include <filesystem>
#include <string_view>

#include "content/texture/quantise.h"

namespace content {
// The picture FileName of the default set (e.g. "zembre.pcx") as its recipe draws it; throws
// std::out_of_range for a name that is not in the set.
texture::PalettedImage DrawPicture(std::string_view fileName);
// Writes every PCX picture of the default set into Dir.
void WritePictures(const std::filesystem::path& dir);
// Writes a PNG preview of every picture (through its palette) into Dir.
void WritePicturePreviews(const std::filesystem::path& dir);
} // namespace content
