// The default 3D objects, modelled in code.
#pragma once

#include <filesystem>
#include <string_view>

#include "content/objects/o3d_file.h"

namespace content {
// The object FileName of the default set (e.g. "mask.o3d") as stored, and the load scale its
// scene gives it; both throw std::out_of_range for a name that is not in the set.
ObjectFile MakeObject(std::string_view fileName);
int ObjectScale(std::string_view fileName);
// Writes doe.o3d, mask.o3d, trox.o3d, tablet.o3d and knot.o3d into Dir.
void WriteObjects(const std::filesystem::path& dir);
// Writes a PNG preview of every object, drawn shaded from its scene's angle, into Dir.
void WriteObjectPreviews(const std::filesystem::path& dir);
} // namespace content
