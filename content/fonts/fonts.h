// The default bitmap fonts, rasterised from free outline typefaces.
#pragma once

#include <filesystem>
#include <string_view>

#include "content/fonts/fnt_file.h"

namespace content {
// The font FileName of the default set ("font4.fnt" or "qim.fnt"); throws std::out_of_range
// for another name.
BitmapFont MakeBitmapFont(std::string_view fileName);
// Writes font4.fnt and qim.fnt into Dir.
void WriteFonts(const std::filesystem::path& dir);
// Writes a PNG preview of every font (all glyphs) into Dir.
void WriteFontPreviews(const std::filesystem::path& dir);
} // namespace content
