// The object renderer: culling and filling an object's faces in one of five shading modes.
#include "engine3d/renderer.h"

#include <algorithm>
#include <cmath>

#include "base/tables.h"
#include "engine3d/transform.h"
#include "engine3d/triangles.h"

RendererSettings Renderer;

namespace {

int16_t Add16(int16_t a, int b) {
    return static_cast<int16_t>(a + b);
}

// The flat and Gouraud colour of a vertex: 64 plus its environment x (as unsigned) over 4.
uint8_t ShadeColour(const VertexRec& env) {
    return static_cast<uint8_t>(64 + (static_cast<uint16_t>(env.X) >> 2));
}

} // namespace

int DrawnFaceCount(int faceCount) {
    double wanted = faceCount * FaceFraction;
    // Departure: a fraction above 1 would count faces past the last one; those are not there.
    if (!(wanted > 0)) wanted = 0; // also a fraction that is not a number
    wanted = std::min(wanted, faceCount + 1.0);
    int count = static_cast<int>(RoundHalfAway(wanted));
    if (SkipLastFace) --count;
    return std::min(count, faceCount);
}

void DrawObject(Object3D& obj, Surface target, Surface texture) {
    RotateVertices(obj);
    RotateNormals(obj);
    // A run that draws nothing (a seek passing unseen scenes) turns the object, as its state
    // carries on, but has no face to fill.
    if (SkipPageDrawing) return;
    const uint8_t mode = ShadingMode;
    if (mode != 0 && mode != 1 && mode != 2 && mode != 3 && mode != 8) return;
    const int count = DrawnFaceCount(static_cast<int>(obj.Faces.size()));
    for (int i = 1; i <= count; ++i) {
        const FaceRec& f = obj.Faces[static_cast<size_t>(i - 1)];
        const VertexRec& ra = obj.Rotated[f.A];
        const VertexRec& rb = obj.Rotated[f.B];
        const VertexRec& rc = obj.Rotated[f.C];
        const int16_t x1 = Add16(ra.X, obj.CentreX), y1 = Add16(ra.Y, obj.CentreY);
        const int16_t x2 = Add16(rb.X, obj.CentreX), y2 = Add16(rb.Y, obj.CentreY);
        const int16_t x3 = Add16(rc.X, obj.CentreX), y3 = Add16(rc.Y, obj.CentreY);
        if (FaceOrientation(x1, y1, x2, y2, x3, y3) <= 0) continue;
        const VertexRec& e1 = obj.EnvCoords[f.A];
        const VertexRec& e2 = obj.EnvCoords[f.B];
        const VertexRec& e3 = obj.EnvCoords[f.C];
        switch (mode) {
        case 0:
            FlatTriangle(x1, y1, x2, y2, x3, y3, ShadeColour(e1), target);
            break;
        case 1:
            GouraudTriangle(x1, y1, x2, y2, x3, y3, ShadeColour(e1), ShadeColour(e2),
                            ShadeColour(e3), target);
            break;
        case 2:
            TextureTriangle(x1, y1, x2, y2, x3, y3, e1.X, e1.Y, e2.X, e2.Y, e3.X, e3.Y, target,
                            texture, 0);
            break;
        case 3: {
            // The texture follows the unturned normals, so it stays fixed on the object; the
            // environment picture is added on top.
            const VertexRec& na = obj.Normals[f.A];
            const VertexRec& nb = obj.Normals[f.B];
            const VertexRec& nc = obj.Normals[f.C];
            TextureTriangle(x1, y1, x2, y2, x3, y3, Add16(na.X, 160), Add16(na.Y, 100),
                            Add16(nb.X, 160), Add16(nb.Y, 100), Add16(nc.X, 160), Add16(nc.Y, 100),
                            target, texture, 0);
            AddTextureTriangle(x1, y1, x2, y2, x3, y3, e1.X, e1.Y, e2.X, e2.Y, e3.X, e3.Y, target,
                               Page3);
            break;
        }
        case 8:
            // The colour bank follows the face's place in the file: faces 1, 4, 5, 8, 9, ...
            // keep the texels, faces 2, 3, 6, 7, ... add 64.
            TextureTriangle(x1, y1, x2, y2, x3, y3, e1.X, e1.Y, e2.X, e2.Y, e3.X, e3.Y, target,
                            texture, static_cast<uint8_t>(64 * ((i / 2) % 2)));
            break;
        }
    }
}
