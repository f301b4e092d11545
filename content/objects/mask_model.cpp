// The mask: a carved shell of a face wrapped round the curve of a head: a domed forehead over
// heavy brows, almond eye holes, a long nose that stands out, cheekbones, lips round the mouth
// hole and a chin narrower than the brow.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/numbers.h"
#include "base/tables.h"
#include "content/objects/draw_order.h"
#include "content/objects/models.h"
#include "content/objects/o3d_file.h"
#include "engine3d/normals.h"
#include "engine3d/transform.h"

namespace content {
namespace {

// The face is modelled looking at the viewer: x right, y down, z towards the viewer, in pixels.
// Its surface is laid out on a flat chart (u across, y down) and wrapped round an elliptic
// cylinder, so that the sides turn back like a head's; u is CurveA times the angle round the
// cylinder, which near the middle is about x.
constexpr double Top = -50;
constexpr double Bottom = 50;
constexpr double MaxHalfWidth = 37.5;
constexpr double CurveA = 39;      // half-width of the cylinder's cross-section
constexpr double CurveC = 52;      // its depth: the cheeks' rims turn back 37 pixels
constexpr double Thickness = 3;    // of the shell where the face has no relief
constexpr double BackRelief = 0.5; // the share of the raised relief the inside follows

double Sqr(double v) {
    return v * v;
}
double Bump(double x, double y, double cx, double cy, double rx, double ry) {
    return std::exp(-(Sqr((x - cx) / rx) + Sqr((y - cy) / ry)));
}

// Half the face's width at row Y as seen from the front: a rounded crown and forehead, widest at
// the cheekbones, narrowing through the jaw to the chin.
double HalfWidth(double y) {
    const double v = (y - (Top + Bottom) / 2) / ((Bottom - Top) / 2);
    if (std::abs(v) >= 1) return 0;
    if (v < 0) return MaxHalfWidth * std::pow(1 - std::pow(-v, 2.4), 1 / 2.4);
    return MaxHalfWidth * std::sqrt(1 - v * v) * (1 - 0.45 * v * v);
}

// The x seen from the front of the chart's column U.
double ProjectedX(double u) {
    return CurveA * std::sin(u / CurveA);
}

// The outline and the holes on the chart, each > 0 in the material: the face's outline, almond
// eyes whose outer corners rise a little, a wide mouth.
double FaceShape(double u, double y) {
    const double w = HalfWidth(y);
    if (w <= 0) return -1;
    return CurveA * std::asin(std::min(1.0, w / CurveA)) - std::abs(u);
}
double EyeShape(double u, double y) {
    const double ex = std::abs(ProjectedX(u)) - 15, ey = y + 9 + 0.15 * ex;
    return Sqr(ex / 12) + std::pow(std::abs(ey) / 6.5, 1.4) - 1;
}
double MouthShape(double u, double y) {
    const double x = ProjectedX(u);
    return Sqr(x / 10.5) + Sqr((y - 26.5 + 0.01 * x * x) / 3.2) - 1;
}
double Material(double u, double y) {
    return std::min({FaceShape(u, y), EyeShape(u, y), MouthShape(u, y)});
}

// How far the face stands out of the cylinder at (X, Y), X as seen from the front.
double Relief(double x, double y) {
    const double ax = std::abs(x);
    // The nose: a ridge from between the brows to a tip 24 pixels high above the upper lip,
    // widening on the way, with its wings beside the tip.
    const double along = std::clamp((y + 16) / 28, 0.0, 1.0);
    double ridge = 3 + 21 * std::pow(along, 1.3);
    if (y > 12) ridge = 24 * std::exp(-Sqr((y - 12) / 3.2));
    if (y < -16) ridge = 3 * std::exp(-Sqr((y + 16) / 4));
    const double across = std::max(0.0, 1 - ax / (3.5 + 4.5 * along));
    const double nose = ridge * across * across * (3 - 2 * across);
    const double wings = 4.5 * Bump(ax, y, 6.5, 11, 3.5, 3);
    const double brows = 4 * Bump(ax, y, 14, -19, 10, 3.5) + 2 * Bump(x, y, 0, -17, 5, 3);
    const double sockets = -3 * Bump(ax, y, 15, -9, 10, 6);
    const double cheekbones = 3 * Bump(ax, y, 23, 0, 9, 6);
    const double hollows = -2 * Bump(ax, y, 20, 20, 7, 7);
    const double lips = 3.5 * Bump(x, y, 0, 22.5, 10, 2.5) + 3.5 * Bump(x, y, 0, 31, 8, 3);
    const double chin = 5 * Bump(x, y, 0, 42, 10, 6);
    const double forehead = 3 * Bump(x, y, 0, -33, 20, 10);
    return nose + wings + brows + sockets + cheekbones + hollows + lips + chin + forehead;
}

// The cylinder's point at chart position (U, Y), the forehead and the chin leaning back a
// little, and its outward normal.
Vec3 Base(double u, double y) {
    const double angle = u / CurveA;
    return {CurveA * std::sin(angle), y, CurveC * (std::cos(angle) - 1) - 0.007 * Sqr(y - 4)};
}
Vec3 BaseNormal(double u, double y) {
    constexpr double Step = 0.01;
    const Vec3 acrossStep = Base(u + Step, y) - Base(u - Step, y);
    const Vec3 downStep = Base(u, y + Step) - Base(u, y - Step);
    return Normalised(Cross(acrossStep, downStep));
}
// The mask's outside and inside at chart position (U, Y).
Vec3 FrontAt(double u, double y) {
    return Base(u, y) + BaseNormal(u, y) * Relief(ProjectedX(u), y);
}
Vec3 BackAt(double u, double y) {
    const double relief = Relief(ProjectedX(u), y);
    return Base(u, y) + BaseNormal(u, y) * (std::min(relief, BackRelief * relief) - Thickness);
}

// Grid lines from From to To, Step(c) apart at c.
std::vector<double> GridLines(double from, double to, double (*step)(double)) {
    std::vector<double> lines;
    for (double c = from; c < to + 1e-9; c += step(c))
        lines.push_back(c);
    return lines;
}
// Across, the lines lie symmetrically about the middle (the nose's ridge is one), 3 pixels
// apart over the nose and eyes, wider towards the sides.
std::vector<double> ColumnLines() {
    const std::vector<double> half =
        GridLines(0, 54, [](double u) { return 3 + 1.5 * std::clamp((u - 12) / 30, 0.0, 1.0); });
    std::vector<double> lines;
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        if (*it > 0) lines.push_back(-*it);
    lines.insert(lines.end(), half.begin(), half.end());
    return lines;
}
// Down, 3.2 pixels apart from the brows to the lips, 4 on the forehead and the chin.
std::vector<double> RowLines() {
    return GridLines(Top - 4, Bottom + 4, [](double y) { return y > -24 && y < 36 ? 3.2 : 4.0; });
}

// The front surface on the chart: a grid of cells in the material, triangulated symmetrically
// about the middle, with every outline (the rim, the eyes, the mouth) laid onto the smooth
// curve of its shape. Returns the surface (Z = 0) and its outline edges, each running with the
// material on its right seen from the front.
struct Chart {
    Mesh Surface;
    std::vector<std::pair<int, int>> Outline;
};
Chart LayOutChart() {
    const std::vector<double> us = ColumnLines(), ys = RowLines();
    const int columns = static_cast<int>(us.size()) - 1, rows = static_cast<int>(ys.size()) - 1;
    std::vector<char> filled(static_cast<size_t>(columns * rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            filled[size_t(j * columns + i)] = Material((us[size_t(i)] + us[size_t(i + 1)]) / 2,
                                                       (ys[size_t(j)] + ys[size_t(j + 1)]) / 2) > 0;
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
    Chart chart;
    Mesh& front = chart.Surface;
    std::map<std::pair<int, int>, int> corners;
    auto corner = [&](int i, int j) {
        auto [it, added] = corners.emplace(std::pair{i, j}, 0);
        if (added) it->second = AddVertex(front, {us[size_t(i)], ys[size_t(j)], 0});
        return it->second;
    };
    // One quad per cell; left of the middle the diagonal is mirrored.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            if (!cell(i, j)) continue;
            const int a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                      d = corner(i, j + 1);
            if (us[size_t(i)] + us[size_t(i + 1)] < 0)
                AddQuad(front, b, c, d, a);
            else
                AddQuad(front, a, b, c, d);
        }
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : front.Faces)
        for (int k = 0; k < 3; ++k)
            ++edges[{f[size_t(k)], f[size_t((k + 1) % 3)]}];
    std::vector<std::pair<int, int>>& outline = chart.Outline;
    for (const auto& [edge, count] : edges)
        if (!edges.count({edge.second, edge.first})) outline.push_back(edge);
    // A cell with three corners on the outline is split along its other diagonal, so that no
    // triangle lies along the outline (it would flatten to a line once laid onto it).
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
    // Each outline loop is laid onto its smooth curve: every corner moves along the ray from the
    // loop's middle to where the material ends, and the corners are evened out along the loop
    // by angle.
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
            // The first point along the ray where the material begins (or, for the rim, ends):
            // steps outwards, then bisection.
            const Vec2 d{std::cos(angle), std::sin(angle)};
            auto crossed = [&](double r) {
                return (shape(middle.X + d.X * r, middle.Y + d.Y * r) > 0) == hole;
            };
            double inner = 0, outer = 0.5;
            while (!crossed(outer) && outer < 80)
                inner = outer, outer += 0.5;
            for (int step = 0; step < 30; ++step) {
                const double mid = (inner + outer) / 2;
                (crossed(mid) ? outer : inner) = mid;
            }
            const double r = (inner + outer) / 2;
            return Vec2{middle.X + d.X * r, middle.Y + d.Y * r};
        };
        // The curve, sampled finely by angle from the middle, and its length up to each sample.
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
        constexpr int Samples = 720;
        std::vector<double> lengths{0};
        Vec2 last = edgeAt(angles.front());
        for (int k = 1; k <= Samples; ++k) {
            const Vec2 p = edgeAt(angles.front() + turn * k / Samples);
            lengths.push_back(lengths.back() + std::hypot(p.X - last.X, p.Y - last.Y));
            last = p;
        }
        const double perimeter = lengths.back();
        // Angle (unwrapped, from the first corner's) to length along the curve, and back.
        auto lengthAt = [&](double angle) {
            const double t = (angle - angles.front()) / turn * Samples;
            const double whole = std::floor(t / Samples);
            const double k = std::clamp(t - whole * Samples, 0.0, double(Samples));
            const size_t i = std::min(size_t(k), size_t(Samples - 1));
            return whole * perimeter + lengths[i] + (k - double(i)) * (lengths[i + 1] - lengths[i]);
        };
        auto angleAt = [&](double length) {
            const double whole = std::floor(length / perimeter);
            const double l = std::clamp(length - whole * perimeter, 0.0, perimeter);
            const auto above = std::upper_bound(lengths.begin() + 1, lengths.end(), l);
            const size_t j = std::min(size_t(above - lengths.begin()) - 1, size_t(Samples - 1));
            const double f = (l - lengths[j]) / std::max(1e-9, lengths[j + 1] - lengths[j]);
            return angles.front() + turn * (whole + (double(j) + f) / Samples);
        };
        // The corners keep their order and are evened out along the curve's length, so that no
        // two crowd together where the curve passes close to the middle.
        std::vector<double> along;
        for (double angle : angles)
            along.push_back(lengthAt(angle));
        for (int pass = 0; pass < 8; ++pass) {
            std::vector<double> smooth = along;
            const size_t n = along.size();
            for (size_t i = 0; i < n; ++i) {
                const double before = i == 0 ? along[n - 1] - perimeter : along[i - 1];
                const double after = i + 1 == n ? along[0] + perimeter : along[i + 1];
                smooth[i] = 0.5 * along[i] + 0.25 * (before + after);
            }
            along = smooth;
        }
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vec2 p = edgeAt(angleAt(along[i]));
            front.Vertices[size_t(loop[i])].X = p.X;
            front.Vertices[size_t(loop[i])].Y = p.Y;
        }
    }
    // Where a small hole's corners moved so far that a cell folds over, they go back halfway
    // to the grid, until no face of the chart is turned over.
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
    for (const Face& f : front.Faces)
        if (FaceNormal(front, f).Z <= 0) throw std::logic_error("mask chart folds over");
    return chart;
}

// Where a point lies once stored in the file and loaded with the scenes' scale.
constexpr int FileScale = 121;
Vec3 Loaded(Vec3 p) {
    auto loaded = [](double v) {
        return double(
            LoadedCoordinate(static_cast<int>(std::lround(v * 256 / FileScale)), FileScale));
    };
    return {loaded(p.X), loaded(p.Y), loaded(p.Z)};
}

// Once loaded, the corners lie on whole pixels, and a thin triangle whose corners land on one
// line would have no normal. Such a triangle's widest corner moves away from the side opposite
// it, a fifth of a pixel at a time, until every triangle keeps an area on the pixel grid.
void KeepAreasOnThePixelGrid(Mesh& mesh) {
    for (int pass = 0; pass < 50; ++pass) {
        bool moved = false;
        for (const Face& f : mesh.Faces) {
            const Vec3 a = Loaded(mesh.Vertices[size_t(f[0])]),
                       b = Loaded(mesh.Vertices[size_t(f[1])]),
                       c = Loaded(mesh.Vertices[size_t(f[2])]);
            if (Length(Cross(b - a, c - a)) > 0) continue;
            size_t widest = 0;
            double widestCos = 2;
            for (size_t k = 0; k < 3; ++k) {
                const Vec3 p = mesh.Vertices[size_t(f[k])],
                           q = mesh.Vertices[size_t(f[(k + 1) % 3])],
                           r = mesh.Vertices[size_t(f[(k + 2) % 3])];
                const double cosine = Dot(Normalised(q - p), Normalised(r - p));
                if (cosine < widestCos) widestCos = cosine, widest = k;
            }
            Vec3& p = mesh.Vertices[size_t(f[widest])];
            const Vec3 q = mesh.Vertices[size_t(f[(widest + 1) % 3])],
                       r = mesh.Vertices[size_t(f[(widest + 2) % 3])];
            const Vec3 side = Normalised(r - q);
            Vec3 away = (p - q) - side * Dot(p - q, side);
            if (Length(away) < 1e-6) away = Cross(side, {1, 0, 0}); // on the side: any way off
            p = p + Normalised(away) * 0.2;
            moved = true;
        }
        if (!moved) return;
    }
    throw std::logic_error("mask triangles flatten on the pixel grid");
}

// The engine gives every vertex the average of its faces' normals, computed once when the object
// loads, from the corners in whole pixels turned at angle 0 (where each turning step rounds down,
// so that coordinates 0, 1 and 2 all become 0). Rounding every corner to its pixel on its own
// tilts the mask's small faces by up to ten degrees, and the normals of neighbouring vertices,
// which pick the environment map's texels, jump by several texels. Instead every corner takes,
// within a pixel of its rounded place, the pixel that brings the normals the engine computes
// closest to those of the smooth surface; no face may flatten to a line on the pixel grid.
void FitNormalsOnThePixelGrid(Mesh& mesh) {
    using Pixel = std::array<int, 3>;
    using Normal = std::array<int16_t, 3>;
    const size_t n = mesh.Vertices.size(), faceCount = mesh.Faces.size();

    // What the smooth surface asks for: the engine's averaging over exact face normals.
    std::vector<Vec3> target(n);
    std::vector<std::vector<size_t>> facesOf(n);
    for (size_t f = 0; f < faceCount; ++f) {
        const Vec3 normal = Normalised(FaceNormal(mesh, mesh.Faces[f])) * 32;
        for (int v : mesh.Faces[f]) {
            target[size_t(v)] = target[size_t(v)] + normal;
            facesOf[size_t(v)].push_back(f);
        }
    }
    for (size_t v = 0; v < n; ++v)
        target[v] = target[v] * (1.8 / double(std::max<size_t>(1, facesOf[v].size())));

    // A coordinate turned at angle 0, as the engine turns it, for every coordinate the mask has.
    constexpr int Reach = 128;
    BuildObjTables();
    Object3D line;
    for (int c = -Reach; c < Reach; ++c)
        line.Vertices.push_back({int16_t(c), int16_t(c), int16_t(c)});
    line.Rotated.resize(line.Vertices.size());
    RotateVertices(line);
    auto turned = [&](const Pixel& p) {
        return std::array<int16_t, 3>{line.Rotated[size_t(p[0] + Reach)].X,
                                      line.Rotated[size_t(p[1] + Reach)].Y,
                                      line.Rotated[size_t(p[2] + Reach)].Z};
    };

    std::vector<Pixel> pixel(n);
    for (size_t v = 0; v < n; ++v) {
        const Vec3 p = Loaded(mesh.Vertices[v]);
        pixel[v] = {int(p.X), int(p.Y), int(p.Z)};
        for (int c : pixel[v])
            if (std::abs(c) >= Reach - 1) throw std::logic_error("mask too large to fit");
    }
    const std::vector<Pixel> rounded = pixel;
    std::vector<Normal> faceNormal(faceCount);
    auto computeFace = [&](size_t f) {
        const Face& face = mesh.Faces[f];
        const auto a = turned(pixel[size_t(face[0])]), b = turned(pixel[size_t(face[1])]),
                   c = turned(pixel[size_t(face[2])]);
        Normal& out = faceNormal[f];
        ::FaceNormal(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], out[0], out[1], out[2]);
    };
    auto flat = [&](size_t f) {
        const Face& face = mesh.Faces[f];
        const Pixel &a = pixel[size_t(face[0])], &b = pixel[size_t(face[1])],
                    &c = pixel[size_t(face[2])];
        const Vec3 u{double(b[0] - a[0]), double(b[1] - a[1]), double(b[2] - a[2])};
        const Vec3 w{double(c[0] - a[0]), double(c[1] - a[1]), double(c[2] - a[2])};
        return Length(Cross(u, w)) == 0;
    };
    auto error = [&](size_t v) {
        std::array<long, 3> sum{};
        for (size_t f : facesOf[v])
            for (size_t k = 0; k < 3; ++k)
                sum[k] += faceNormal[f][k];
        const double count = double(std::max<size_t>(1, facesOf[v].size()));
        double e = 0;
        for (size_t k = 0; k < 3; ++k) {
            const double normal = double(RoundHalfAway(double(sum[k]) * 1.8 / count));
            const double t = k == 0 ? target[v].X : k == 1 ? target[v].Y : target[v].Z;
            e += (normal - t) * (normal - t);
        }
        return e;
    };
    for (size_t f = 0; f < faceCount; ++f)
        computeFace(f);

    std::vector<size_t> near;
    for (int pass = 0; pass < 16; ++pass) {
        int moves = 0;
        for (size_t v = 0; v < n; ++v) {
            near.clear();
            for (size_t f : facesOf[v])
                for (int u : mesh.Faces[f])
                    near.push_back(size_t(u));
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
            for (size_t axis = 0; axis < 3; ++axis)
                for (int step : {-1, 1}) {
                    const int from = pixel[v][axis];
                    if (std::abs(from + step - rounded[v][axis]) > 1) continue;
                    double before = 0;
                    for (size_t u : near)
                        before += error(u);
                    pixel[v][axis] = from + step;
                    bool keep = std::none_of(facesOf[v].begin(), facesOf[v].end(), flat);
                    if (keep) {
                        for (size_t f : facesOf[v])
                            computeFace(f);
                        double after = 0;
                        for (size_t u : near)
                            after += error(u);
                        keep = after < before - 1e-9;
                    }
                    if (keep) {
                        ++moves;
                        continue;
                    }
                    pixel[v][axis] = from;
                    for (size_t f : facesOf[v])
                        computeFace(f);
                }
        }
        if (moves == 0) break;
    }

    // Each corner at a position that the file stores as the raw word loading to its pixel.
    for (size_t v = 0; v < n; ++v) {
        auto at = [](int p) {
            const int scaled = 256 * p; // the least raw word whose load reaches p
            const int raw = scaled >= 0 ? (scaled + FileScale - 1) / FileScale : scaled / FileScale;
            if (LoadedCoordinate(raw, FileScale) != p)
                throw std::logic_error("mask corner off its pixel");
            return raw * double(FileScale) / 256;
        };
        mesh.Vertices[v] = {at(pixel[v][0]), at(pixel[v][1]), at(pixel[v][2])};
    }
}

} // namespace

Mesh ModelMask() {
    const Chart chart = LayOutChart();
    // The shell: the chart wrapped into the outside and, a thickness within, the inside, with
    // walls round every outline.
    const int n = static_cast<int>(chart.Surface.Vertices.size());
    Mesh mask;
    for (const Vec3& p : chart.Surface.Vertices)
        AddVertex(mask, FrontAt(p.X, p.Y));
    for (const Vec3& p : chart.Surface.Vertices)
        AddVertex(mask, BackAt(p.X, p.Y));
    for (const Face& f : chart.Surface.Faces) {
        AddTriangle(mask, f[0], f[1], f[2]);
        const Vec3 c = FaceCentre(chart.Surface, f);
        if (Dot(FaceNormal(mask, mask.Faces.back()), BaseNormal(c.X, c.Y)) <= 0)
            throw std::logic_error("mask surface folds over");
    }
    for (const Face& f : chart.Surface.Faces)
        AddTriangle(mask, f[0] + n, f[2] + n, f[1] + n);
    for (const auto& [a, b] : chart.Outline)
        AddQuad(mask, b, a, a + n, b + n);

    // Into the file's axes: looking along +x, +y up, width along z; and turned about y by the
    // 0.10 radian that the scenes' AngleY of 4.61 falls short of a quarter turn back, so that the
    // mask looks straight at the viewer in the middle of its swing, not 6 degrees aside.
    const Mat3 toFile{{0, 0, 1, 0, -1, 0, 1, 0, 0}};
    mask = Transformed(mask, RotationY(3 * M_PI / 2 - 4.61) * toFile);
    Centre(mask);
    KeepAreasOnThePixelGrid(mask);
    FitNormalsOnThePixelGrid(mask);
    // Drawing order: what lies behind first wherever the hanging mask's swing shows one face
    // over another (the inside before the outside, the cheeks before the nose), and otherwise
    // from the top down, so that the scenes' build-up draws the mask from the brow to the chin.
    OrderForDrawing(mask, HangingMaskViews(4),
                    [](const Mesh& m, const Face& f) { return -FaceCentre(m, f).Y; });
    // The show never draws the last face: give it a face of the inside, never seen.
    MoveFaceLast(mask, SmallestFace(mask, [](const Mesh& m, const Face& f) {
                     return Normalised(FaceNormal(m, f)).X < -0.9;
                 }));
    return mask;
}

} // namespace content
