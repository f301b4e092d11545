// The default music: three S3M modules composed in source.
#pragma once

#include <filesystem>
#include <ostream>

namespace content {
// Writes seele.s3m, just.s3m and fasttree.s3m into Dir.
void WriteMusic(const std::filesystem::path& dir);
// Prints each module's length in seconds and the time each scene-change position starts.
void PrintMusicReport(std::ostream& out);
} // namespace content
