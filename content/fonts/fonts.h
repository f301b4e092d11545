// The default bitmap fonts, rasterised from a free TrueType font.
#pragma once

#include <filesystem>

namespace content {
// Writes font4.fnt and qim.fnt into Dir.
void WriteFonts(const std::filesystem::path& dir);
// Writes a PNG preview of every font (all glyphs) into Dir.
void WriteFontPreviews(const std::filesystem::path& dir);
} // namespace content
