// Face order for the renderer's alternating colour banks: in that mode the face at 0-based
// place k of the file is drawn in bank 0 for k = 0, 3, 4, 7, 8, ... and in bank 1 (its texels
// shifted by 64) for k = 1, 2, 5, 6, ..., whatever surface it belongs to.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "content/objects/mesh.h"
#include "content/objects/object_preview.h"

namespace content {

// The bank (0 or 1) of the face at 0-based place Place.
int ColourBank(size_t place);

// Orders Mesh's faces so that each takes a place of the bank that Banks gives it (0 or 1, one
// per face): a surface given wholly to one bank shows wholly in it. Within its bank's places
// every face follows the depth order the Views agree on best (a face before those that cover
// it), so that drawing in file order hides what lies behind. The bank with too few faces for
// its places is given more by splitting its longest inner edges at their middles (the mesh
// stays closed), only edges whose middle Snap leaves in place (a point of the file's grid, so
// that rounding moves no corner off its edge). The last place, which the show never draws,
// goes to the smallest face of its bank that LastFace accepts.
using GridSnap = std::function<Vec3(Vec3)>;
void OrderForColourBanks(Mesh& mesh, std::vector<int> banks, const std::vector<PreviewView>& views,
                         const std::function<bool(const Mesh&, const Face&)>& lastFace,
                         const GridSnap& snap);

} // namespace content
