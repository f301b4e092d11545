// Stand-in until the objects land.
#include "content/objects/objects.h"

namespace content {
void WriteObjects(const std::filesystem::path&) {}
void WriteObjectPreviews(const std::filesystem::path&) {}
} // namespace content
