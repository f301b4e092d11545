// The default data set as a whole.
#pragma once

#include <filesystem>

namespace content {
// Writes every file of the default data set into Dir (made if missing): trox.cfg, the
// pictures, the fonts, the objects and the music.
void WriteDataSet(const std::filesystem::path& dir);
} // namespace content
