// Drawing a loaded 3D object into a page, with its shading modes and build-up settings.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"
#include "graphics/surface.h"

// The renderer's settings, which the scenes set and DrawObject follows: the show state of the
// 3D layer, in one record so that one assignment puts it back as the program starts.
struct RendererSettings {
    // How DrawObject fills the faces: 0 flat, 1 Gouraud, 2 environment-mapped, 3 textured with
    // an additive environment map from Page3, 8 environment-mapped with alternating colour
    // banks; any other value draws nothing.
    uint8_t ShadingMode = 0;
    // Fraction of the faces drawn, counted from the first face of the file; 0..1.
    double FaceFraction = 1.0;
    // When true, one face fewer is drawn.
    bool SkipLastFace = false;
};
extern RendererSettings Renderer;

// The names the scenes use for them: references into Renderer, bound at compile time.
inline uint8_t& ShadingMode = Renderer.ShadingMode;
inline double& FaceFraction = Renderer.FaceFraction;
inline bool& SkipLastFace = Renderer.SkipLastFace;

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
