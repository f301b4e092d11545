// Stand-in until the picture recipes land.
#include "content/pictures/pictures.h"

namespace content {
void WritePictures(const std::filesystem::path&) {}
void WritePicturePreviews(const std::filesystem::path&) {}
} // namespace content
