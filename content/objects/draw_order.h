// How well a face order stands in for hidden-surface removal, and the face order that does it
// best: the show draws an object's faces in file order with no depth test, so a later face
// covers an earlier one wherever they overlap.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "content/objects/mesh.h"
#include "content/objects/o3d_file.h"
#include "content/objects/object_preview.h"

namespace content {

// Calls Visit(face, x, y, depth) for every pixel of the 320 x 200 screen that a face turned
// towards the viewer covers, with the object (positions in pixels) turned as View says; depth
// grows towards the viewer. Faces past the first Count of Faces are left out.
void RasteriseFaces(const std::vector<Vec3>& positions, const std::vector<Face>& faces,
                    size_t count, const PreviewView& view,
                    const std::function<void(int face, int x, int y, double depth)>& visit);

// For every pair of faces (A, B) that overlap on the screen in some of Views with B in front,
// the number of such pixels: the weight of drawing A before B. Keyed by A * 2^32 + B.
std::unordered_map<uint64_t, int> DepthPrecedence(const Mesh& mesh,
                                                  const std::vector<PreviewView>& views);

// Puts Mesh's faces in drawing order: each face after the faces it covers in some of Views
// (DepthPrecedence), and wherever that leaves a choice, in ascending Key, so that an object
// that the show builds up face by face grows in the order Key gives. Where the views disagree
// (a cycle), the face that the fewest pixels want drawn later goes first.
void OrderForDrawing(Mesh& mesh, const std::vector<PreviewView>& views,
                     const std::function<double(const Mesh&, const Face&)>& key);

// The fraction (0..1) of the object's pixels, summed over Views, where drawing its faces in file
// order (faces turned away and the last face left out, as the show draws them) shows another
// face than the one nearest the viewer.
double PaintersErrorRate(const ObjectFile& object, int scale,
                         const std::vector<PreviewView>& views);

} // namespace content
