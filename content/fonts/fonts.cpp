// Stand-in until the fonts land.
#include "content/fonts/fonts.h"

namespace content {
void WriteFonts(const std::filesystem::path&) {}
void WriteFontPreviews(const std::filesystem::path&) {}
} // namespace content
