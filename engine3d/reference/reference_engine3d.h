// The plain versions of the triangle fillers and the object renderer, written out as the
// algorithms state them. The fast versions the show uses must give the same bytes on every
// input; the exactness tests compare the two, and the benchmarks measure what the fast ones gain.
// They share the show's globals (SpanTable, TexSpanCoords, LineBuffer, ShadingMode, FaceFraction,
// SkipLastFace) with the fast versions.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "engine3d/triangles.h"
#include "graphics/surface.h"

namespace Reference {

void FlatTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                  uint8_t colour, Surface target);
void GouraudTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     uint8_t colour1, uint8_t colour2, uint8_t colour3, Surface target);
void TextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                     int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                     Surface target, Surface texture, uint8_t colourOffset);
void AddTextureTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                        int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                        Surface target, Surface texture);

void FlatEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, SpanRowTable& table);
void GouraudEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, uint8_t ca, uint8_t cb,
                 GouraudSpanTable& table);
void TextureEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t ua, int16_t va, int16_t ub,
                 int16_t vb);
void FlatSpan(int16_t x1, int16_t x2, int16_t y, uint8_t colour, Surface target);
void GouraudSpan(int16_t xa, int16_t xb, int16_t y, uint8_t ca, uint8_t cb, Surface target);
void TextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur, int16_t vr,
                 Surface target, Surface texture, uint8_t colourOffset);
void AddTextureSpan(int16_t xl, int16_t xr, int16_t y, int16_t ul, int16_t vl, int16_t ur,
                    int16_t vr, Surface target, Surface texture);

void RotateVertices(Object3D& obj);
void RotateNormals(Object3D& obj);

void DrawObject(Object3D& obj, Surface target, Surface texture);

} // namespace Reference
