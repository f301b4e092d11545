// The mask: a thin carved shell of a face, with eye and mouth holes, cut from a height map.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "content/objects/models.h"

namespace content {
namespace {

// The mask is modelled facing the viewer: x right, y down, z towards the viewer, in pixels.
constexpr double HalfWidth = 48;
constexpr double Top = -42;
constexpr double Bottom = 40;
constexpr double Cell = 4;        // grid spacing of the height map
constexpr double Thickness = 3.5; // shell thickness

double Sqr(double v) {
    return v * v;
}
double Bump(double x, double y, double cx, double cy, double rx, double ry) {
    return std::exp(-(Sqr((x - cx) / rx) + Sqr((y - cy) / ry)));
}

// The mask's outline and holes, each a function that is > 0 in the material: an oval
// narrowing to the chin, almond eyes tilted up at the outer corners, a wide mouth.
double FaceShape(double x, double y) {
    const double v = (y - (Top + Bottom) / 2) / ((Bottom - Top) / 2);
    const double halfWidth = HalfWidth * (v > 0 ? 1 - 0.32 * v * v : 1 - 0.12 * v * v);
    return 1 - Sqr(x / halfWidth) - Sqr(v);
}
double EyeShape(double x, double y) {
    const double ex = std::abs(x) - 17, ey = y + 7 + 0.18 * (std::abs(x) - 17);
    return 0.5 * (Sqr(ex / 10) + Sqr(ey / 5) - 1);
}
double MouthShape(double x, double y) {
    return 0.5 * (Sqr(x / 13) + Sqr((y - 21 + 0.012 * x * x) / 4.2) - 1);
}
double Material(double x, double y) {
    return std::min({FaceShape(x, y), EyeShape(x, y), MouthShape(x, y)});
}

// Height of the front surface above the base plane.
double Height(double x, double y) {
    const double v = (y - (Top + Bottom) / 2) / ((Bottom - Top) / 2);
    const double dome = 13 * (1 - 0.55 * Sqr(x / HalfWidth) - 0.35 * Sqr(v));
    const double ax = std::abs(x);
    // The nose rises from between the brows to a rounded tip above the mouth.
    const double along = std::clamp((y + 12) / 24, 0.0, 1.0);
    const double nose = (y < 14 ? 11 * std::pow(along, 1.3) : 11 * std::exp(-Sqr((y - 14) / 3))) *
                        std::exp(-Sqr(x / (3.5 + 3.5 * along))) * (y > -14 ? 1 : 0);
    const double brows = 4.5 * Bump(ax, y, 17, -16, 12, 3.5);
    const double sockets = -3.5 * Bump(ax, y, 17, -7, 11, 6);
    const double cheeks = 4 * Bump(ax, y, 24, 9, 10, 8);
    const double lips = 3 * Bump(x, y, 0, 21, 14, 5);
    const double chin = 3.5 * Bump(x, y, 0, 34, 10, 5);
    const double forehead = 2.5 * Bump(x, y, 0, -30, 20, 8);
    return dome + nose + brows + sockets + cheeks + lips + chin + forehead;
}

} // namespace

Mesh ModelMask() {
    const int columns = static_cast<int>(2 * HalfWidth / Cell) + 2;
    const int rows = static_cast<int>((Bottom - Top) / Cell) + 2;
    const double x0 = -Cell * columns / 2, y0 = (Top + Bottom) / 2 - Cell * rows / 2;
    auto inside = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= columns || j >= rows) return false;
        return Material(x0 + (i + 0.5) * Cell, y0 + (j + 0.5) * Cell) > 0;
    };
    std::vector<char> filled(static_cast<size_t>(columns * rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            filled[size_t(j * columns + i)] = inside(i, j);
    auto cell = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < columns && j < rows && filled[size_t(j * columns + i)];
    };
    // Fill cells that touch the material only at a corner, so that every outline is a
    // simple loop.
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i + 1 < columns; ++i) {
                const bool a = cell(i, j), b = cell(i + 1, j), c = cell(i, j + 1),
                           d = cell(i + 1, j + 1);
                if ((a && d && !b && !c) || (b && c && !a && !d)) {
                    filled[size_t(j * columns + i + 1)] = 1;
                    changed = true;
                }
            }
    }
    // The front surface: one quad per filled cell, corners shared.
    Mesh front;
    std::map<std::pair<int, int>, int> corners;
    auto corner = [&](int i, int j) {
        auto [it, added] = corners.emplace(std::pair{i, j}, 0);
        if (added) it->second = AddVertex(front, {x0 + i * Cell, y0 + j * Cell, 0});
        return it->second;
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            if (cell(i, j))
                AddQuad(front, corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                        corner(i, j + 1));
    // Outline corners move onto the smooth outline, so the rims are curves, not steps.
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : front.Faces)
        for (int k = 0; k < 3; ++k)
            ++edges[{f[size_t(k)], f[size_t((k + 1) % 3)]}];
    std::vector<std::pair<int, int>> outline;
    for (const auto& [edge, count] : edges)
        if (!edges.count({edge.second, edge.first})) outline.push_back(edge);
    // Each outline loop (the rim, the eyes, the mouth) is laid onto the smooth outline:
    // every corner moves along the ray from the loop's middle to where the material ends,
    // and the corners are then evened out along the loop by angle.
    // A cell with three corners on the outline is split along its other diagonal, so that
    // no triangle lies along the outline (it would flatten to a line once laid onto it).
    std::vector<char> onOutline(front.Vertices.size());
    for (const auto& [a, b] : outline)
        onOutline[size_t(a)] = onOutline[size_t(b)] = 1;
    for (size_t i = 0; i + 1 < front.Faces.size(); i += 2) {
        const Face first = front.Faces[i], second = front.Faces[i + 1];
        const int a = first[0], b = first[1], c = first[2], d = second[2];
        auto alongOutline = [&](const Face& f) {
            return onOutline[size_t(f[0])] && onOutline[size_t(f[1])] && onOutline[size_t(f[2])];
        };
        if (alongOutline(first) || alongOutline(second)) {
            front.Faces[i] = {a, b, d};
            front.Faces[i + 1] = {b, c, d};
        }
    }
    const std::vector<Vec3> gridPositions = front.Vertices;
    std::map<int, int> next;
    for (const auto& [a, b] : outline)
        next[a] = b;
    std::map<int, bool> placed;
    for (const auto& [start, unused] : next) {
        if (placed[start]) continue;
        std::vector<int> loop;
        for (int v = start; !placed[v]; v = next[v]) {
            placed[v] = true;
            loop.push_back(v);
        }
        Vec2 middle{};
        for (int v : loop) {
            middle.X += front.Vertices[size_t(v)].X / double(loop.size());
            middle.Y += front.Vertices[size_t(v)].Y / double(loop.size());
        }
        // The loop's own shape: the rim, or the eye or mouth it surrounds.
        double (*shape)(double, double) = FaceShape;
        if (EyeShape(middle.X, middle.Y) < 0) shape = EyeShape;
        if (MouthShape(middle.X, middle.Y) < 0) shape = MouthShape;
        const bool hole = shape != FaceShape;
        auto edgeAt = [&](double angle) {
            // Bisection along the ray for the point where the material begins or ends.
            const Vec2 d{std::cos(angle), std::sin(angle)};
            double inner = 0, outer = 80;
            for (int step = 0; step < 40; ++step) {
                const double mid = (inner + outer) / 2;
                const bool inMaterial = shape(middle.X + d.X * mid, middle.Y + d.Y * mid) > 0;
                (inMaterial == hole ? outer : inner) = mid;
            }
            const double r = (inner + outer) / 2;
            return Vec2{middle.X + d.X * r, middle.Y + d.Y * r};
        };
        std::vector<double> angles;
        for (int v : loop) {
            const Vec3 p = front.Vertices[size_t(v)];
            double angle = std::atan2(p.Y - middle.Y, p.X - middle.X);
            if (!angles.empty())
                while (angle < angles.back() - M_PI)
                    angle += 2 * M_PI;
            if (!angles.empty())
                while (angle > angles.back() + M_PI)
                    angle -= 2 * M_PI;
            angles.push_back(angle);
        }
        const double turn = angles.back() - angles.front() +
                            std::remainder(angles.front() - angles.back(), 2 * M_PI);
        for (int pass = 0; pass < 6; ++pass) {
            std::vector<double> smooth = angles;
            const size_t n = angles.size();
            for (size_t i = 0; i < n; ++i) {
                const double before = i == 0 ? angles[n - 1] - turn : angles[i - 1];
                const double after = i + 1 == n ? angles[0] + turn : angles[i + 1];
                smooth[i] = 0.5 * angles[i] + 0.25 * (before + after);
            }
            angles = smooth;
        }
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vec2 p = edgeAt(angles[i]);
            front.Vertices[size_t(loop[i])].X = p.X;
            front.Vertices[size_t(loop[i])].Y = p.Y;
        }
    }
    // Where a small hole's corners moved so far that a cell folds over, they go back
    // halfway to the grid, until no face of the surface is turned over.
    for (int pass = 0; pass < 12; ++pass) {
        bool folded = false;
        for (const Face& f : front.Faces) {
            if (FaceNormal(front, f).Z > 0.5) continue;
            folded = true;
            for (int v : f)
                if (placed.count(v))
                    front.Vertices[size_t(v)] =
                        (front.Vertices[size_t(v)] + gridPositions[size_t(v)]) * 0.5;
        }
        if (!folded) break;
    }
    for (Vec3& p : front.Vertices)
        p.Z = Height(p.X, p.Y);
    for (const Face& f : front.Faces)
        if (FaceNormal(front, f).Z <= 0) throw std::logic_error("mask surface folds over");

    // The shell: the back surface a thickness behind, walls round every outline.
    const int n = static_cast<int>(front.Vertices.size());
    Mesh mask = front;
    for (int i = 0; i < n; ++i) {
        Vec3 v = front.Vertices[size_t(i)];
        v.Z -= Thickness;
        AddVertex(mask, v);
    }
    for (const Face& f : front.Faces)
        AddTriangle(mask, f[0] + n, f[2] + n, f[1] + n);
    for (const auto& [a, b] : outline)
        AddQuad(mask, b, a, a + n, b + n);

    // Drawing order: by the height of the front surface over each face, so the rim comes
    // first and the nose last (and the build-up of the scene grows from the rim inwards);
    // the back faces, never seen, are spread evenly among them.
    SortFaces(mask, [](const Mesh& m, const Face& f) {
        const Vec3 c = FaceCentre(m, f);
        return Height(c.X, c.Y);
    });
    // The show never draws the last face: give it a face of the back.
    MoveFaceLast(mask, SmallestFace(mask, [](const Mesh& m, const Face& f) {
                     return FaceNormal(m, f).Z < 0;
                 }));
    // Into the file's axes: looking along +x, +y up, width along z.
    const Mat3 toFile{{0, 0, 1, 0, -1, 0, 1, 0, 0}};
    mask = Transformed(mask, toFile);
    Centre(mask);
    return mask;
}

} // namespace content
