// The knot: a round tube swept along a trefoil.
#include <cmath>

#include "content/objects/models.h"

namespace content {

Mesh ModelKnot() {
    // The trefoil (sin t + 2 sin 2t, cos t - 2 cos 2t, -sin 3t), a tube of a fifth of the
    // curve's reach around it.
    constexpr int Segments = 96;
    constexpr int Sides = 12;
    std::vector<SweepRing> rings;
    for (int i = 0; i < Segments; ++i) {
        const double t = 2 * M_PI * i / Segments;
        const Vec3 centre{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                          -std::sin(3 * t)};
        rings.push_back({centre * 24.0, 13.0, 13.0, 0});
    }
    Mesh knot = Sweep(rings, Sides, {0, 0, 1}, true);
    Centre(knot);
    FitRadius(knot, 88);
    // The show never draws the last face; on the knot every face is alike.
    MoveFaceLast(knot, SmallestFace(knot, {}));
    return knot;
}

} // namespace content
