// Face normals and the vertex normals computed once when an object loads.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"

// The normal of triangle (P1, P2, P3), (P1 - P2) x (P1 - P3), scaled to length 32: each
// component within -32..32, truncated towards zero. A degenerate triangle gives (0, 0, 0).
// The cross product is formed in 16-bit arithmetic, as for faces of the engine's size.
void FaceNormal(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2, int16_t x3,
                int16_t y3, int16_t z3, int16_t& nx, int16_t& ny, int16_t& nz);

// Reads vertex Vertex of the object's Rotated positions (Vertex within 0..LastVertex).
void GetRotatedVertex(const Object3D& obj, int vertex, int16_t& x, int16_t& y, int16_t& z);

// Fills Normals from Faces and Rotated: every vertex gets 1.8 times the average of the normals
// of the faces that use it (about 57.6 long where they agree), rounded halves away from zero;
// a vertex in no face gets (0, 0, 0). Rotated must hold the vertices turned at angle 0.
void ComputeVertexNormals(Object3D& obj);
