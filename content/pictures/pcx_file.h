// Writing 8-bit PCX pictures: one plane, run-length encoded, 256-colour palette at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/texture/quantise.h"

namespace content {

// Largest PCX file the show's loaders accept (they buffer the whole file): 64 KiB - 1.
inline constexpr size_t MaxPictureFileSize = 65535;

// The bytes of a ZSoft PCX version 5 file holding Image: a 128-byte header with the window
// (0, 0)-(Width - 1, Height - 1) and bytes per line equal to the width (Width must be even),
// the pixel rows run-length encoded row by row (every value of C0h and above stored as a run),
// then the marker 0Ch and the 768-byte palette.
std::vector<uint8_t> EncodePcx(const texture::PalettedImage& image);

// Writes Image to Path; throws std::runtime_error if it cannot be written or the encoded file
// is larger than MaxPictureFileSize.
void WritePcx(const std::filesystem::path& path, const texture::PalettedImage& image);

} // namespace content
