// Drawing a loaded 3D object into a page, with its shading modes and build-up settings.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"
#include "graphics/surface.h"

// How DrawObject fills the faces: 0 flat, 1 Gouraud, 2 environment-mapped, 3 textured with an
// additive environment map from Page3, 8 environment-mapped with alternating colour banks;
// any other value draws nothing. 0 at start-up.
extern uint8_t ShadingMode;
// Fraction of the faces drawn, counted from the first face of the file; 0..1, 1 at start-up.
extern double FaceFraction;
// When true, one face fewer is drawn. False at start-up.
extern bool SkipLastFace;

// The number of faces DrawObject draws of an object with FaceCount faces: FaceCount times
// FaceFraction rounded halves away from zero, one less with SkipLastFace; 0 or less draws
// nothing, and it never exceeds FaceCount.
int DrawnFaceCount(int faceCount);

// Turns the object by its angles (reduced to 0..627 and stored back), refreshes Rotated and
// EnvCoords, and fills each of the first DrawnFaceCount faces that faces the viewer, in file
// order, at (CentreX, CentreY) on Target as ShadingMode says. Texture is the picture of modes
// 2, 3 and 8; mode 3 also adds Page3 as its environment picture. Texture modes need
// LineBuffer (InitGraphics). Target is drawn over, not cleared.
void DrawObject(Object3D& obj, Surface target, Surface texture);
