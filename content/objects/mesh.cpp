// A small triangle-mesh toolkit for modelling the show's objects in code.
#include "content/objects/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace content {

// Vec3 arithmetic works component by component; the other operations below are built from these
// few.
Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
Vec3 operator*(Vec3 a, double s) {
    return {a.X * s, a.Y * s, a.Z * s};
}
double Dot(Vec3 a, Vec3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
// A zero-length vector comes back as the zero vector instead of dividing by zero, so degenerate
// faces or coinciding points give a zero direction rather than NaN.
Vec3 Normalised(Vec3 a) {
    const double length = Length(a);
    return length > 0 ? a * (1.0 / length) : Vec3{};
}

// M is stored row by row: M[0..2] is the first row, so each output component is one row dotted
// with v.
Vec3 operator*(const Mat3& m, Vec3 v) {
    return {m.M[0] * v.X + m.M[1] * v.Y + m.M[2] * v.Z, m.M[3] * v.X + m.M[4] * v.Y + m.M[5] * v.Z,
            m.M[6] * v.X + m.M[7] * v.Y + m.M[8] * v.Z};
}
// Entry (i, j) is row i of a dotted with column j of b; applied to a vector, (a * b) * v turns by
// b first and then by a.
Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.M[size_t(i * 3 + k)] * b.M[size_t(k * 3 + j)];
            r.M[size_t(i * 3 + j)] = sum;
        }
    return r;
}
Mat3 Transposed(const Mat3& m) {
    return {{m.M[0], m.M[3], m.M[6], m.M[1], m.M[4], m.M[7], m.M[2], m.M[5], m.M[8]}};
}
Mat3 RotationX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, c, -s, 0, s, c}};
}
Mat3 RotationY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, 0, s, 0, 1, 0, -s, 0, c}};
}
Mat3 RotationZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, -s, 0, s, c, 0, 0, 0, 1}};
}
// Applied to a vector, the X turn acts first, then Y, then Z.
Mat3 ObjectRotation(double angleX, double angleY, double angleZ) {
    return RotationZ(angleZ) * RotationY(angleY) * RotationX(angleX);
}

int AddVertex(Mesh& mesh, Vec3 position) {
    mesh.Vertices.push_back(position);
    return static_cast<int>(mesh.Vertices.size()) - 1;
}
void AddTriangle(Mesh& mesh, int a, int b, int c) {
    mesh.Faces.push_back({a, b, c});
}
// Splits along the diagonal a–c, and both triangles keep the order a, b, c, d, so they share the
// quad's winding; for example AddQuad(0, 1, 2, 3) adds (0, 1, 2) and (0, 2, 3).
void AddQuad(Mesh& mesh, int a, int b, int c, int d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}
// Part's indices are shifted by the count of vertices already in into; with 10 there, part's face
// {0, 1, 2} becomes {10, 11, 12}.
void Append(Mesh& into, const Mesh& part) {
    const int offset = static_cast<int>(into.Vertices.size());
    into.Vertices.insert(into.Vertices.end(), part.Vertices.begin(), part.Vertices.end());
    for (const Face& f : part.Faces)
        into.Faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
}
// The matrix is applied before the offset is added; the input mesh is left as it was.
Mesh Transformed(const Mesh& mesh, const Mat3& matrix, Vec3 offset) {
    Mesh result = mesh;
    for (Vec3& v : result.Vertices)
        v = matrix * v + offset;
    return result;
}
// The cross product is not normalised: its length is twice the triangle's area, and it points
// towards the side from which a, b, c run counter-clockwise. SmallestFace uses that length as its
// area measure.
Vec3 FaceNormal(const Mesh& mesh, const Face& f) {
    const Vec3 a = mesh.Vertices[size_t(f[0])];
    return Cross(mesh.Vertices[size_t(f[1])] - a, mesh.Vertices[size_t(f[2])] - a);
}
Vec3 FaceCentre(const Mesh& mesh, const Face& f) {
    return (mesh.Vertices[size_t(f[0])] + mesh.Vertices[size_t(f[1])] +
            mesh.Vertices[size_t(f[2])]) *
           (1.0 / 3.0);
}

// Vertices merge when their coordinates round to the same multiple of tolerance, and each cell
// keeps the position of the first vertex that reached it. Two points closer than tolerance can
// still fall in different cells: with tolerance 1, x = 0.4 rounds to 0 and x = 0.6 rounds to 1.
// Faces that lose a corner to a merge are dropped.
Mesh Welded(const Mesh& mesh, double tolerance) {
    using Key = std::tuple<long, long, long>;
    std::map<Key, int> cells;
    Mesh result;
    std::vector<int> remap(mesh.Vertices.size());
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Vec3 v = mesh.Vertices[i];
        const Key key{std::lround(v.X / tolerance), std::lround(v.Y / tolerance),
                      std::lround(v.Z / tolerance)};
        auto [it, inserted] = cells.emplace(key, static_cast<int>(result.Vertices.size()));
        if (inserted) result.Vertices.push_back(v);
        remap[i] = it->second;
    }
    for (const Face& f : mesh.Faces) {
        const Face g{remap[size_t(f[0])], remap[size_t(f[1])], remap[size_t(f[2])]};
        if (g[0] != g[1] && g[1] != g[2] && g[2] != g[0]) result.Faces.push_back(g);
    }
    return result;
}

// Each triangle becomes four. Midpoints are keyed by the sorted index pair, so the two triangles
// on an edge share one midpoint and no crack opens. Old vertices keep their indices, new ones
// follow, and every child keeps its parent's winding.
Mesh Subdivided(const Mesh& mesh) {
    Mesh result;
    result.Vertices = mesh.Vertices;
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
        const auto key = std::minmax(a, b);
        auto it = midpoints.find(key);
        if (it != midpoints.end()) return it->second;
        const int m =
            AddVertex(result, (mesh.Vertices[size_t(a)] + mesh.Vertices[size_t(b)]) * 0.5);
        midpoints.emplace(key, m);
        return m;
    };
    for (const Face& f : mesh.Faces) {
        const int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
        AddTriangle(result, f[0], ab, ca);
        AddTriangle(result, ab, f[1], bc);
        AddTriangle(result, ca, bc, f[2]);
        AddTriangle(result, ab, bc, ca);
    }
    return result;
}

// Each round splits only the single longest edge that is strictly over maxLength. Every face
// holding that edge, in either direction, is split at the same midpoint, so both neighbours stay
// joined. Faces added during a round are examined in the next round.
void SplitLongEdges(Mesh& mesh, double maxLength) {
    for (;;) {
        double longest = maxLength;
        int from = -1, to = -1;
        for (const Face& f : mesh.Faces)
            for (int k = 0; k < 3; ++k) {
                const int a = f[size_t(k)], b = f[size_t((k + 1) % 3)];
                const double length = Length(mesh.Vertices[size_t(a)] - mesh.Vertices[size_t(b)]);
                if (length > longest) longest = length, from = a, to = b;
            }
        if (from < 0) return;
        const int m =
            AddVertex(mesh, (mesh.Vertices[size_t(from)] + mesh.Vertices[size_t(to)]) * 0.5);
        const size_t count = mesh.Faces.size();
        for (size_t i = 0; i < count; ++i) {
            Face& f = mesh.Faces[i];
            for (int k = 0; k < 3; ++k) {
                const int a = f[size_t(k)], b = f[size_t((k + 1) % 3)], c = f[size_t((k + 2) % 3)];
                if ((a == from && b == to) || (a == to && b == from)) {
                    f = {a, m, c};
                    mesh.Faces.push_back({m, b, c});
                    break;
                }
            }
        }
    }
}

namespace {

// Shoelace sum: positive when the corners run counter-clockwise with y up; (0,0), (1,0), (0,1)
// gives 0.5.
double SignedArea(const std::vector<Vec2>& p) {
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.X * b.Y - b.X * a.Y;
    }
    return area / 2;
}

// Twice the signed area of a, b, c: positive when c lies to the left of a→b.
double Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Points on an edge count as inside, and the triangle must run counter-clockwise.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Ear clipping of a simple polygon of positive area; returns corner index triples.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<size_t> left(polygon.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::array<size_t, 3>> triangles;
    // Each pass clips one ear, a corner that turns left by more than 1e-9 with no other remaining
    // corner inside. Corners lying exactly on a, b or c are ignored, so outlines that touch
    // themselves at a repeated point can still be clipped.
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            const size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                         ic = left[(i + 1) % left.size()];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Turn(a, b, c) <= 1e-9) continue;
            bool empty = true;
            for (size_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                const Vec2 p = polygon[j];
                const bool corner = (std::abs(p.X - a.X) + std::abs(p.Y - a.Y) < 1e-9) ||
                                    (std::abs(p.X - b.X) + std::abs(p.Y - b.Y) < 1e-9) ||
                                    (std::abs(p.X - c.X) + std::abs(p.Y - c.Y) < 1e-9);
                if (!corner && InsideTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Raised when no corner qualifies, for instance on a clockwise polygon; ExtrudePolygons
        // reverses those before calling.
        if (!clipped) throw std::runtime_error("polygon cannot be triangulated");
    }
    triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

} // namespace

// Counter-clockwise outlines give a front cap facing +z; the back copy at zBack has reversed
// winding and faces -z. Welding merges corners shared by touching polygons, so their common edges
// run both ways and get no wall.
Mesh ExtrudePolygons(const std::vector<std::vector<Vec2>>& polygons, double zBack, double zFront) {
    // The front cap first, with corners shared between polygons.
    Mesh cap;
    for (std::vector<Vec2> polygon : polygons) {
        if (SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
        std::vector<int> corners;
        for (Vec2 p : polygon)
            corners.push_back(AddVertex(cap, {p.X, p.Y, zFront}));
        for (const auto& t : Triangulate(polygon))
            AddTriangle(cap, corners[t[0]], corners[t[1]], corners[t[2]]);
    }
    cap = Welded(cap, 1e-6);
    const int n = static_cast<int>(cap.Vertices.size());
    Mesh solid = cap;
    for (int i = 0; i < n; ++i) {
        Vec3 v = cap.Vertices[size_t(i)];
        v.Z = zBack;
        AddVertex(solid, v);
    }
    for (const Face& f : cap.Faces)
        AddTriangle(solid, f[0] + n, f[2] + n, f[1] + n);
    // Walls on the outline: the cap's edges that no other cap triangle runs the other way.
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : cap.Faces)
        for (int k = 0; k < 3; ++k)
            ++edges[{f[size_t(k)], f[size_t((k + 1) % 3)]}];
    // An edge whose reverse is absent lies on the outline. Its wall runs it as b→a and runs the
    // back edge as a+n→b+n, so every edge of the solid is walked once in each direction.
    for (const auto& [edge, count] : edges) {
        const auto [a, b] = edge;
        if (edges.count({b, a})) continue;
        AddQuad(solid, b, a, a + n, b + n);
    }
    return solid;
}

// Tangents are central differences; at the ends of an open sweep they are one-sided. Each normal
// is the previous one with its component along the new tangent removed, which carries the frame
// along without spin.
Mesh Sweep(const std::vector<SweepRing>& rings, int sides, Vec3 up, bool closedLoop,
           double capStart, double capEnd) {
    const size_t n = rings.size();
    if (n < 2 || sides < 3) throw std::runtime_error("sweep needs two rings and three sides");
    std::vector<Vec3> tangents(n), normals(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = i == 0 ? (closedLoop ? n - 1 : 0) : i - 1;
        const size_t next = i == n - 1 ? (closedLoop ? 0 : n - 1) : i + 1;
        tangents[i] = Normalised(rings[next].Centre - rings[prev].Centre);
    }
    // Up must not run along the first tangent, or this normal is zero and every ring collapses to
    // its centre.
    normals[0] = Normalised(up - tangents[0] * Dot(up, tangents[0]));
    for (size_t i = 1; i < n; ++i)
        normals[i] = Normalised(normals[i - 1] - tangents[i] * Dot(normals[i - 1], tangents[i]));
    double loopTurn = 0;
    // On a closed loop the carried frame need not come back to where it began; loopTurn is the
    // angle from the first normal to the last normal projected onto the first ring's plane.
    if (closedLoop) {
        const Vec3 back =
            Normalised(normals[n - 1] - tangents[0] * Dot(normals[n - 1], tangents[0]));
        loopTurn = std::atan2(Dot(Cross(normals[0], back), tangents[0]), Dot(normals[0], back));
    }
    Mesh mesh;
    for (size_t i = 0; i < n; ++i) {
        // Taking away loopTurn * i / n spreads that mismatch evenly over the rings, so ring n - 1
        // lines up with ring 0 again.
        const double twist = rings[i].Twist - loopTurn * double(i) / double(n);
        const Vec3 b0 = Cross(tangents[i], normals[i]);
        const Vec3 nn = normals[i] * std::cos(twist) + b0 * std::sin(twist);
        const Vec3 bb = b0 * std::cos(twist) - normals[i] * std::sin(twist);
        for (int k = 0; k < sides; ++k) {
            const double theta = 2 * M_PI * k / sides;
            AddVertex(mesh, rings[i].Centre + nn * (rings[i].RadiusN * std::cos(theta)) +
                                bb * (rings[i].RadiusB * std::sin(theta)));
        }
    }
    // Ring i's vertices are i * sides to i * sides + sides - 1; k % sides lets k + 1 on the last
    // side wrap to 0.
    auto at = [&](size_t ring, int k) { return static_cast<int>(ring) * sides + (k % sides); };
    const size_t segments = closedLoop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i)
        for (int k = 0; k < sides; ++k)
            AddQuad(mesh, at(i, k), at(i, k + 1), at((i + 1) % n, k + 1), at((i + 1) % n, k));
    if (!closedLoop) {
        // The end caps are fans to an apex set capStart or capEnd beyond the end ring along its
        // tangent; a value of 0 gives a flat disc.
        const int first = AddVertex(mesh, rings.front().Centre - tangents.front() * capStart);
        const int last = AddVertex(mesh, rings.back().Centre + tangents.back() * capEnd);
        for (int k = 0; k < sides; ++k) {
            AddTriangle(mesh, first, at(0, k + 1), at(0, k));
            AddTriangle(mesh, last, at(n - 1, k), at(n - 1, k + 1));
        }
    }
    return mesh;
}

// Profile points are (radius, height) about the y axis. An end point with radius <= 0 becomes a
// cap apex instead of a ring: with profile (0,0), (5,0), (5,10), (0,12), capStart is 0, giving a
// flat bottom, and capEnd is 2, giving a cone 2 high on top.
Mesh Revolve(const std::vector<Vec2>& profile, int sides) {
    size_t begin = 0, end = profile.size();
    double capStart = 0, capEnd = 0;
    if (profile.front().X <= 0) capStart = std::abs(profile[1].Y - profile[0].Y), begin = 1;
    if (profile.back().X <= 0) capEnd = std::abs(profile[end - 1].Y - profile[end - 2].Y), --end;
    std::vector<SweepRing> rings;
    for (size_t i = begin; i < end; ++i)
        rings.push_back({{0, profile[i].Y, 0}, profile[i].X, profile[i].X, 0});
    return Sweep(rings, sides, {1, 0, 0}, false, capStart, capEnd);
}

// Each key is computed once, and the stable sort keeps faces with equal keys in their old order.
void SortFaces(Mesh& mesh, const std::function<double(const Mesh&, const Face&)>& key) {
    std::vector<std::pair<double, Face>> keyed;
    for (const Face& f : mesh.Faces)
        keyed.emplace_back(key(mesh, f), f);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        mesh.Faces[i] = keyed[i].second;
}

// Index must name an existing face; the faces after it move down by one.
void MoveFaceLast(Mesh& mesh, size_t index) {
    const Face f = mesh.Faces[index];
    mesh.Faces.erase(mesh.Faces.begin() + static_cast<std::ptrdiff_t>(index));
    mesh.Faces.push_back(f);
}

// Ties keep the earlier face. If no face is accepted, or the mesh has none, the result is 0. An
// empty accept admits every face.
size_t SmallestFace(const Mesh& mesh, const std::function<bool(const Mesh&, const Face&)>& accept) {
    size_t best = 0;
    double bestArea = INFINITY;
    for (size_t i = 0; i < mesh.Faces.size(); ++i) {
        if (accept && !accept(mesh, mesh.Faces[i])) continue;
        const double area = Length(FaceNormal(mesh, mesh.Faces[i]));
        if (area < bestArea) bestArea = area, best = i;
    }
    return best;
}

// Measured from the origin, not from the mesh's middle, so ModelKnot calls Centre before
// FitRadius.
double MaxRadius(const Mesh& mesh) {
    double radius = 0;
    for (Vec3 v : mesh.Vertices)
        radius = std::max(radius, Length(v));
    return radius;
}

// Subtracts the middle of the bounding box, not the mean of the vertices.
void Centre(Mesh& mesh) {
    Vec3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
    for (Vec3 v : mesh.Vertices) {
        low = {std::min(low.X, v.X), std::min(low.Y, v.Y), std::min(low.Z, v.Z)};
        high = {std::max(high.X, v.X), std::max(high.Y, v.Y), std::max(high.Z, v.Z)};
    }
    const Vec3 middle = (low + high) * 0.5;
    for (Vec3& v : mesh.Vertices)
        v = v - middle;
}

// Scales uniformly about the origin; a farthest vertex at 110 with radius 88 gives a scale of 0.8.
void FitRadius(Mesh& mesh, double radius) {
    const double scale = radius / MaxRadius(mesh);
    for (Vec3& v : mesh.Vertices)
        v = v * scale;
}

} // namespace content
