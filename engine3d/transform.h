// Turning an object's vertices and normals by its angles, and the screen facing test.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"

// An angle in 1/100 radian reduced to 0..627. Inside -628..32139 this is (a + 628) mod 628;
// any other angle is reduced by a true modulo, which gives the same values.
int16_t ReduceAngle(int16_t angle);

// Reduces AngleX, AngleY and AngleZ (stored back) and fills Rotated with Vertices turned about
// x, then y, then z, in signed 16-bit arithmetic (each step shrinks by 255/256). The object
// tables must be built.
void RotateVertices(Object3D& obj);

// Reduces the angles as RotateVertices and fills EnvCoords with Normals turned the same way,
// plus 160 on x and 100 on y.
void RotateNormals(Object3D& obj);

// The facing value of a projected triangle, (X1 - X2)(Y1 - Y3) - (Y1 - Y2)(X1 - X3) in signed
// 16-bit arithmetic: greater than 0 when the corners run clockwise on the screen (drawn).
// (Inline: the renderer tests every face of an object with it.)
inline int16_t FaceOrientation(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                               int16_t y3) {
    const auto d = [](int16_t a, int16_t b) { return static_cast<int16_t>(a - b); };
    const auto mul = [](int16_t a, int16_t b) { return static_cast<int16_t>(a * b); };
    return static_cast<int16_t>(mul(d(x1, x2), d(y1, y3)) - mul(d(y1, y2), d(x1, x3)));
}
