// The default sound configuration file.
#pragma once

#include <filesystem>

namespace content {
// Writes trox.cfg: detect the device, 44100 Hz, the device's own output mode.
void WriteSoundConfig(const std::filesystem::path& dir);
} // namespace content
