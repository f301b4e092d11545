// The tablet: an arched stone slab with bevelled edges and the numerals I to V engraved deep
// into its front in chisel-cut (V-shaped) grooves.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/objects/colour_banks.h"
#include "content/objects/models.h"
#include "content/objects/o3d_file.h"

namespace content {
namespace {

// Built in raw file units (the load scale is 326/256 pixels a unit), so that the flat faces
// stay flat in the file: x right, y down, z towards the viewer.
constexpr double Unit = 326.0 / 256.0;
constexpr double HalfWidth = 36;
constexpr double BottomY = 56; // the straight bottom edge
constexpr double ArchY = -20;  // centre of the round top
constexpr double HalfDepth = 6;
constexpr double Bevel = 3;
// The front face's grid: fine over the engraving, coarse beside it (the file holds at most 3639
// faces).
constexpr int Columns = 24;
constexpr int Rows = 40;

// The engraving: five lines of numerals, each stroke a chisel cut from its middle line
// (Depth deep) up to the face HalfCut either side.
constexpr double Depth = 4.5;
constexpr double HalfCut = 3.0;
struct Stroke {
    Vec2 From, To;
};
// I, II, III, IV and V, one a line, set flush left as a list.
std::vector<Stroke> Numerals() {
    std::vector<Stroke> strokes;
    const double left = -13, step = 7.5, tall = 9;
    auto bar = [&](double x, double y) { strokes.push_back({{x, y}, {x, y + tall}}); };
    auto vee = [&](double x, double y) {
        strokes.push_back({{x, y}, {x + 5, y + tall}});
        strokes.push_back({{x + 10, y}, {x + 5, y + tall}});
    };
    bar(left, -39);
    bar(left, -20), bar(left + step, -20);
    bar(left, -1), bar(left + step, -1), bar(left + 2 * step, -1);
    bar(left, 18), vee(left + step - 1, 18);
    vee(left - 1, 37);
    return strokes;
}

// How deep the engraving cuts at (x, y): 0 on the face, 1 on a stroke's middle line.
double Cut(const std::vector<Stroke>& strokes, double x, double y) {
    double d = INFINITY;
    for (const Stroke& s : strokes) {
        const Vec2 ab{s.To.X - s.From.X, s.To.Y - s.From.Y}, ap{x - s.From.X, y - s.From.Y};
        const double t =
            std::clamp((ap.X * ab.X + ap.Y * ab.Y) / (ab.X * ab.X + ab.Y * ab.Y), 0.0, 1.0);
        d = std::min(d, std::hypot(ap.X - t * ab.X, ap.Y - t * ab.Y));
    }
    return std::clamp(1 - d / HalfCut, 0.0, 1.0);
}

// Column I of the grid across the width, -1 to 1: sixteen narrow columns over the middle
// half, four wide ones either side.
double Across(int i) {
    const double middle = 16.0 / 33;
    if (i < 4) return -1 + (1 - middle) * i / 4;
    if (i > Columns - 4) return 1 - (1 - middle) * (Columns - i) / 4;
    return -middle + 2 * middle * (i - 4) / (Columns - 8);
}

// Point (i, j) of the face grid, Inset units inside the full outline: columns as Across says,
// rows evenly from the bottom edge (j = 0) up to the arch.
Vec2 GridPoint(int i, int j, double inset) {
    const double radius = HalfWidth - inset;
    const double x = radius * Across(i);
    const double top = ArchY - std::sqrt(std::max(0.0, radius * radius - x * x));
    const double bottom = BottomY - inset;
    return {x, bottom + (top - bottom) * j / Rows};
}

bool OnOutline(int i, int j) {
    return i == 0 || j == 0 || i == Columns || j == Rows;
}

} // namespace

Mesh ModelTablet() {
    const std::vector<Stroke> strokes = Numerals();
    Mesh tablet;
    // Four layers of the grid's outline (front face edge, front of the side wall, back of the
    // side wall, back face edge); layers 0 and 3 also carry the face grids. Every corner is
    // rounded to whole file units.
    const double layerInset[4] = {Bevel, 0, 0, Bevel};
    const double layerZ[4] = {HalfDepth, HalfDepth - Bevel, -HalfDepth + Bevel, -HalfDepth};
    std::map<std::tuple<int, int, int>, int> index;
    auto vertex = [&](int layer, int i, int j) {
        auto [it, added] = index.emplace(std::tuple{layer, i, j}, 0);
        if (added) {
            const Vec2 p = GridPoint(i, j, layerInset[layer]);
            double z = layerZ[layer];
            if (layer == 0) z -= Depth * Cut(strokes, p.X, p.Y);
            it->second =
                AddVertex(tablet, Vec3{std::round(p.X), std::round(p.Y), std::round(z)} * Unit);
        }
        return it->second;
    };
    std::vector<Face> front, back, rim;
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i) {
            const int a = vertex(0, i, j), b = vertex(0, i + 1, j), c = vertex(0, i + 1, j + 1),
                      d = vertex(0, i, j + 1);
            // Split each cell along the diagonal that follows the cut best.
            const double ac = std::abs(tablet.Vertices[size_t(a)].Z - tablet.Vertices[size_t(c)].Z);
            const double bd = std::abs(tablet.Vertices[size_t(b)].Z - tablet.Vertices[size_t(d)].Z);
            if (ac <= bd) {
                front.insert(front.end(), {Face{a, d, c}, Face{a, c, b}});
            } else {
                front.insert(front.end(), {Face{a, d, b}, Face{b, d, c}});
            }
        }
    // The bevels and the side wall: bands between the layers along the outline, on the front
    // grid's outline edges.
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : front)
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
        for (int layer = 0; layer < 3; ++layer) {
            const int p = vertex(layer, ib, jb), q = vertex(layer, ia, ja),
                      r = vertex(layer + 1, ia, ja), s = vertex(layer + 1, ib, jb);
            rim.insert(rim.end(), {Face{p, q, r}, Face{p, r, s}});
        }
    }
    // The back: the front's columns over every fifth row; the cells at the two sides take in
    // every corner of the outline between their rows.
    constexpr int Band = 5;
    for (int j = 0; j < Rows; j += Band)
        for (int i = 0; i < Columns; ++i) {
            const bool side = i == 0 || i == Columns - 1;
            const int outer = i == 0 ? 0 : Columns, inner = i == 0 ? 1 : Columns - 1;
            if (!side) {
                const int a = vertex(3, i, j), b = vertex(3, i + 1, j),
                          c = vertex(3, i + 1, j + Band), d = vertex(3, i, j + Band);
                back.insert(back.end(), {Face{a, c, b}, Face{a, d, c}});
                continue;
            }
            // A fan from the inner bottom corner: up the outline, then to the inner top corner.
            const int pivot = vertex(3, inner, j);
            for (int k = j; k < j + Band; ++k)
                back.push_back({pivot, vertex(3, outer, k), vertex(3, outer, k + 1)});
            back.push_back({pivot, vertex(3, outer, j + Band), vertex(3, inner, j + Band)});
        }
    for (Face& f : back)
        if (FaceNormal(tablet, f).Z > 0) std::swap(f[1], f[2]);
    // Two colour banks: the stone's flat face in one; the engraving, the bevels, the sides and
    // the back in the other, so that the numerals stand out from the face.
    std::vector<int> banks;
    auto add = [&](const std::vector<Face>& faces, const std::function<int(const Face&)>& bank) {
        for (const Face& f : faces) {
            tablet.Faces.push_back(f);
            banks.push_back(bank(f));
        }
    };
    add(rim, [](const Face&) { return 1; });
    add(front, [&](const Face& f) {
        bool flat = true;
        for (int v : f)
            flat = flat && tablet.Vertices[size_t(v)].Z == std::round(HalfDepth) * Unit;
        return flat ? 0 : 1;
    });
    add(back, [](const Face&) { return 1; });
    // The show never draws the last face: make it a small one of the back or the sides.
    OrderForColourBanks(
        tablet, banks, TurningViews(4),
        [](const Mesh& m, const Face& f) { return FaceNormal(m, f).Z <= 0; },
        [](Vec3 p) { return SnapToUnits(p, Unit); });
    return tablet;
}

} // namespace content
