// Contact sheets of the scenes as the show draws them with the default set: each asset seen
// where and how its scene shows it, across the scene's range of angles and times.
#pragma once

#include <filesystem>

namespace content {
// Writes one PNG sheet per scene into Dir, every frame at 640 x 480 (4:3).
void WriteScenePreviews(const std::filesystem::path& dir);
} // namespace content
