// Stand-in until the composed modules land.
#include "content/music/music.h"

namespace content {
void WriteMusic(const std::filesystem::path&) {}
void PrintMusicReport(std::ostream&) {}
} // namespace content
