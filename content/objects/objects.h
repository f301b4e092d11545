// The default 3D objects, modelled in code.
#pragma once

#include <filesystem>

namespace content {
// Writes doe.o3d, mask.o3d, trox.o3d, tablet.o3d and knot.o3d into Dir.
void WriteObjects(const std::filesystem::path& dir);
// Writes a PNG preview of every object, drawn shaded from its scene's angle, into Dir.
void WriteObjectPreviews(const std::filesystem::path& dir);
} // namespace content
