// The show's five objects, modelled in code; sizes in screen pixels as loaded.
#pragma once

#include "content/objects/mesh.h"

namespace content {

// Each model is a closed mesh in the axes of its file, faces in drawing order (the show draws
// them in file order with no depth sorting and never draws the last face).

// A doe standing with its legs along +z, seen from -y, head towards +x.
Mesh ModelDoe();
// A face mask looking along +x, +y up, its width along z; with eye and mouth holes.
Mesh ModelMask();
// The word TROX, extruded, reading left to right along +x with +y down, front towards +z.
Mesh ModelTitle();
// An arched stone tablet with the numerals I to V in relief on its front (+z).
Mesh ModelTablet();
// A trefoil knot tube.
Mesh ModelKnot();

} // namespace content
