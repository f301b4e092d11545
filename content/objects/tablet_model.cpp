// The tablet: an arched stone slab with bevelled edges and the numerals I to V in relief.
#include <cmath>
#include <map>

#include "content/objects/models.h"

namespace content {
namespace {

// The tablet faces the viewer: x right, y down, z towards the viewer, in pixels.
constexpr double HalfWidth = 47;
constexpr double BottomY = 72;  // the straight bottom edge
constexpr double ArchY = -25;   // centre of the round top
constexpr double HalfDepth = 8; // front face at +HalfDepth
constexpr double Bevel = 4;
constexpr int Columns =
    13; // grid of the front and back faces (odd: tiles alternate as a checkerboard)
constexpr int Rows = 16;

// Point (i, j) of the face grid, Inset pixels inside the full outline: columns spaced by
// equal angles of the arch, rows evenly from the bottom edge (j = 0) up to the arch.
Vec2 GridPoint(int i, int j, double inset) {
    const double radius = HalfWidth - inset;
    const double x = -radius * std::cos(M_PI * i / Columns);
    const double top = ArchY - std::sqrt(std::max(0.0, radius * radius - x * x));
    const double bottom = BottomY - inset;
    return {x, bottom + (top - bottom) * j / Rows};
}

bool OnOutline(int i, int j) {
    return i == 0 || j == 0 || i == Columns || j == Rows;
}

// A bar of the relief: a parallelogram from (x0, y0) to (x1, y1) along its middle, Width wide
// across x, raised Height above the face.
Mesh ReliefBar(double x0, double y0, double x1, double y1, double width, double height) {
    const double h = width / 2;
    return ExtrudePolygons({{{x0 - h, y0}, {x0 + h, y0}, {x1 + h, y1}, {x1 - h, y1}}},
                           HalfDepth - 1, HalfDepth + height);
}

} // namespace

Mesh ModelTablet() {
    Mesh tablet;
    // Four layers of the grid's outline (front face edge, front of the side wall, back of the
    // side wall, back face edge) and the two face grids, front and back.
    const double layerInset[4] = {Bevel, 0, 0, Bevel};
    const double layerZ[4] = {HalfDepth, HalfDepth - Bevel, -HalfDepth + Bevel, -HalfDepth};
    std::map<std::tuple<int, int, int>, int> index;
    auto vertex = [&](int layer, int i, int j) {
        auto [it, added] = index.emplace(std::tuple{layer, i, j}, 0);
        if (added) {
            const Vec2 p = GridPoint(i, j, layerInset[layer]);
            it->second = AddVertex(tablet, {p.X, p.Y, layerZ[layer]});
        }
        return it->second;
    };
    Mesh front, back;
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i) {
            const int a = vertex(0, i, j), b = vertex(0, i + 1, j), c = vertex(0, i + 1, j + 1),
                      d = vertex(0, i, j + 1);
            AddQuad(front, a, d, c, b);
            const int e = vertex(3, i, j), f = vertex(3, i + 1, j), g = vertex(3, i + 1, j + 1),
                      k = vertex(3, i, j + 1);
            AddQuad(back, e, f, g, k);
        }
    // The bevels and the side wall: bands between the layers along the outline, built on
    // the front face's outline edges.
    Mesh rim;
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : front.Faces)
        for (int k = 0; k < 3; ++k)
            ++edges[{f[size_t(k)], f[size_t((k + 1) % 3)]}];
    std::map<int, std::pair<int, int>> gridOf;
    for (const auto& [key, v] : index)
        if (std::get<0>(key) == 0) gridOf[v] = {std::get<1>(key), std::get<2>(key)};
    for (const auto& [edge, count] : edges) {
        if (edges.count({edge.second, edge.first})) continue;
        const auto [ia, ja] = gridOf[edge.first];
        const auto [ib, jb] = gridOf[edge.second];
        if (!OnOutline(ia, ja) || !OnOutline(ib, jb)) continue;
        for (int layer = 0; layer < 3; ++layer)
            AddQuad(rim, vertex(layer, ib, jb), vertex(layer, ia, ja), vertex(layer + 1, ia, ja),
                    vertex(layer + 1, ib, jb));
    }
    // The numerals I to V, one per line, in raised bars.
    Mesh relief;
    const double stroke = 5.5, height = 3.5, tall = 17;
    auto bar = [&](double x0, double y0, double x1, double y1) {
        Append(relief, ReliefBar(x0, y0, x1, y1, stroke, height));
    };
    auto vee = [&](double x, double y) {
        bar(x - 7, y, x - 1.5, y + tall);
        bar(x + 7, y, x + 1.5, y + tall);
    };
    const double line[5] = {-52, -29, -6, 17, 40};
    bar(0, line[0], 0, line[0] + tall);
    for (double x : {-6.0, 6.0})
        bar(x, line[1], x, line[1] + tall);
    for (double x : {-12.0, 0.0, 12.0})
        bar(x, line[2], x, line[2] + tall);
    bar(-11, line[3], -11, line[3] + tall);
    vee(5, line[3]);
    vee(0, line[4]);
    // Relief walls before their tops, so a top covers the walls behind it.
    SortFaces(relief, [](const Mesh& m, const Face& f) {
        return std::abs(Normalised(FaceNormal(m, f)).Z);
    });

    // Drawing order: rim, front face, relief, back face (which covers the relief's walls
    // when the tablet shows its back).
    Mesh ordered;
    ordered.Vertices = tablet.Vertices;
    for (const Mesh* part : {&rim, &front})
        for (const Face& f : part->Faces)
            ordered.Faces.push_back(f);
    Append(ordered, relief);
    for (const Face& f : back.Faces)
        ordered.Faces.push_back(f);
    // The show never draws the last face: make it a small one of the back, and keep every
    // quad whole under the alternating colour banks, so the faces show as tiles.
    SetAsideQuadFace(ordered, SmallestFace(ordered, [](const Mesh& m, const Face& f) {
                         return FaceNormal(m, f).Z < 0 && FaceCentre(m, f).Z < -HalfDepth + 0.5;
                     }));
    return ordered;
}

} // namespace content
