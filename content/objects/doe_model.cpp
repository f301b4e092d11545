// The doe: a standing deer built from swept tubes (body, neck, head, ears, legs, tail).
#include <cmath>

#include "content/objects/models.h"

namespace content {
namespace {

// The doe is modelled in side view: x forward (the head is at +x), y down, z towards the
// viewer's side of the animal. One ring: position and the two half-widths of its section.
struct Section {
    double X, Y, Z, RadiusN, RadiusB;
};

Mesh Tube(const std::vector<Section>& sections, int sides, Vec3 up, double capStart,
          double capEnd) {
    std::vector<SweepRing> rings;
    for (const Section& s : sections)
        rings.push_back({{s.X, s.Y, s.Z}, s.RadiusN, s.RadiusB, 0});
    return Sweep(rings, sides, up, false, capStart, capEnd);
}

const Vec3 Up{0, -1, 0};
const Vec3 Forward{1, 0, 0};

Mesh Torso() {
    // Rump to chest; RadiusN is the half height, RadiusB the half width.
    return Tube({{-48, -8, 0, 8, 6},
                 {-43, -9, 0, 15, 11},
                 {-33, -8, 0, 18, 13.5},
                 {-18, -6, 0, 18.5, 13.5},
                 {-2, -5, 0, 18.5, 13.5},
                 {12, -6, 0, 19, 13},
                 {22, -9, 0, 16.5, 11.5},
                 {29, -13, 0, 11, 8.5}},
                12, Up, 4, 3);
}

Mesh Neck() {
    // From the withers up and forward to the back of the head; RadiusN front to back.
    return Tube(
        {{20, -14, 0, 12, 9}, {27, -28, 0, 9, 7}, {33, -40, 0, 7.5, 6}, {38, -48, 0, 6.5, 5}}, 10,
        Forward, 3, 2);
}

Mesh Head() {
    // Poll to nose, pointing forward and a little down.
    return Tube({{35, -53, 0, 6.5, 6},
                 {41, -53, 0, 7.5, 6.5},
                 {49, -49, 0, 6, 5},
                 {56, -45, 0, 4.5, 4},
                 {61, -42, 0, 3.5, 3.3}},
                10, Up, 3, 2.5);
}

Mesh Ear(double side) {
    // A large, flat, pointed ear rising backwards and outwards from the top of the head.
    return Tube({{37, -58, 3 * side, 2.6, 2},
                 {35, -64, 6 * side, 5, 2},
                 {33, -71, 9 * side, 5.5, 2},
                 {31, -77, 11 * side, 3.5, 2}},
                6, Forward, 1, 5);
}

Mesh Tail() {
    return Tube({{-45, -14, 0, 3.5, 3}, {-51, -10, 0, 3, 2.5}}, 6, Up, 2, 4);
}

// Legs run down +y to hooves at y 71; RadiusN front to back, RadiusB side to side.
Mesh FrontLeg(double x, double z, double reach) {
    return Tube({{x, 6, z, 7.5, 5.5},
                 {x + 1, 22, z, 5.5, 4.5},
                 {x + reach * 0.4, 38, z, 4, 3.4},
                 {x + reach * 0.6, 46, z, 3.4, 3.1},
                 {x + reach * 0.9, 62, z, 3, 2.8},
                 {x + reach, 68, z, 3.5, 3.2}},
                6, Forward, 3, 3);
}

Mesh HindLeg(double x, double z, double reach) {
    // Thigh, the hock bent backwards, then the cannon bone down to the hoof.
    return Tube({{x, 0, z, 11, 7},
                 {x - 2, 16, z, 8.5, 5.5},
                 {x - 7 + reach * 0.2, 31, z, 5, 3.8},
                 {x - 9 + reach * 0.3, 39, z, 3.8, 3.3},
                 {x - 7 + reach * 0.7, 57, z, 3, 2.8},
                 {x - 6 + reach, 67, z, 3.5, 3.2}},
                6, Forward, 3, 3);
}

} // namespace

Mesh ModelDoe() {
    // Drawing order, for views from the side, from above and from below: the body's lower
    // faces, the legs (far side first), the neck, the body's upper faces (which hide where
    // legs and neck join it), then tail, far ear, head and near ear.
    const Mesh torso = Torso();
    Mesh lower, upper;
    for (const Face& f : torso.Faces) {
        (FaceNormal(torso, f).Y >= 0 ? lower : upper).Faces.push_back(f);
    }
    lower.Vertices = torso.Vertices;
    Mesh doe;
    Append(doe, lower);
    Append(doe, HindLeg(-30, -6, 2));
    Append(doe, FrontLeg(17, -6, 3));
    Append(doe, HindLeg(-35, 6, -2));
    Append(doe, FrontLeg(23, 6, -1));
    Append(doe, Neck());
    // The upper body faces share the torso's vertices: append them with the same offset.
    for (const Face& f : upper.Faces)
        doe.Faces.push_back(f);
    Append(doe, Tail());
    Append(doe, Ear(-1));
    Append(doe, Head());
    Append(doe, Ear(1));

    // Into the file's axes: turned back by the scene's middle AngleX (4.90 rad), so that
    // there the doe shows its side, upright; its legs then run along +z (a little towards
    // +y) and its near side faces -y. The scene rocks it 1.28 rad either way from there.
    doe = Transformed(doe, RotationX(-4.90));
    Centre(doe);
    FitRadius(doe, 88);
    // The show never draws the last face: make it the sole of a hoof.
    double lowest = -1e9;
    for (Vec3 v : doe.Vertices)
        lowest = std::max(lowest, v.Z);
    MoveFaceLast(doe, SmallestFace(doe, [lowest](const Mesh& m, const Face& f) {
                     return FaceCentre(m, f).Z > lowest - 3;
                 }));
    return doe;
}

} // namespace content
