// A small software renderer that draws an object file as the show would see it, shaded.
#include "content/objects/object_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

std::vector<PreviewView> TurningViews(int step) {
    std::vector<PreviewView> views;
    // Step must be positive. With Step 100, f = 300 gives angles 300, 600 and 900 mod 628 = 272.
    for (int f = 0; f < 628; f += step)
        views.push_back({f, 2 * f % 628, 3 * f % 628, 160, 100});
    return views;
}

std::vector<PreviewView> HangingMaskViews(int step) {
    std::vector<PreviewView> views;
    for (int f = 0; f < 628; f += step) {
        // At f = 157, sin(1.57) rounds to 256 and cos to 0, giving AngleX 0 and AngleY 461 + 85 =
        // 546, since integer division truncates.
        const int sine = static_cast<int>(std::lround(256 * std::sin(f / 100.0)));
        const int cosine = static_cast<int>(std::lround(256 * std::cos(f / 100.0)));
        views.push_back({cosine / 3, 461 + sine / 3, 314, 76, 120});
    }
    return views;
}

void DrawObjectPreview(RgbImage& image, int left, int top, const ObjectFile& object, int scale,
                       const PreviewView& view, std::array<int, 3> tint) {
    const auto loaded = LoadedVertices(object, scale);
    std::vector<Vec3> points;
    for (const auto& v : loaded)
        points.push_back({double(v[0]), double(v[1]), double(v[2])});
    // Vertex normals: the average of the unit normals of the faces around each vertex.
    std::vector<Vec3> normals(points.size());
    for (const auto& f : object.Faces) {
        // Normals are unit length before summing, so large and small faces weigh the same at a
        // shared vertex.
        const Vec3 n = Normalised(Cross(points[f[1]] - points[f[0]], points[f[2]] - points[f[0]]));
        for (uint16_t i : f)
            normals[i] = normals[i] + n;
    }
    const Mat3 turn = ObjectRotation(view.AngleX / 100.0, view.AngleY / 100.0, view.AngleZ / 100.0);
    std::vector<Vec3> screen(points.size()), turned(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The projection is parallel: z is kept as turned, and only x and y are offset by the
        // screen centre.
        screen[i] = turn * points[i] + Vec3{double(view.CentreX), double(view.CentreY), 0};
        turned[i] = Normalised(turn * normals[i]);
    }
    // With screen y down and +z towards the viewer, this light comes from the upper left and the
    // front.
    const Vec3 light = Normalised({-0.45, -0.6, 0.65});
    auto put = [&](int x, int y, Vec3 n) {
        if (x < 0 || y < 0 || x >= 320 || y >= 200) return;
        n = Normalised(n);
        // Shading is 0.18 ambient plus 0.82 diffuse, a rim term reaching 0.18 where the normal is
        // edge-on or turned away, and a white specular of up to 200 from the half vector towards
        // +z.
        const double diffuse = std::max(0.0, Dot(n, light));
        const Vec3 half = Normalised(light + Vec3{0, 0, 1});
        const double specular = std::pow(std::max(0.0, Dot(n, half)), 24.0);
        const double rim = 0.18 * std::pow(1.0 - std::max(0.0, n.Z), 2.0);
        uint8_t* pixel =
            &image.Pixels[static_cast<size_t>(((top + y) * image.Width + left + x) * 3)];
        for (size_t c = 0; c < 3; ++c) {
            const double value = tint[c] * (0.18 + 0.82 * diffuse + rim) + 200.0 * specular;
            pixel[c] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
        }
    };
    // Later faces simply overwrite earlier pixels; there is no depth test.
    for (const auto& f : object.Faces) {
        const Vec3 a = screen[f[0]], b = screen[f[1]], c = screen[f[2]];
        // The show's facing test on whole screen pixels: drawn when the corners run clockwise.
        const long ax = std::lround(a.X), ay = std::lround(a.Y), bx = std::lround(b.X),
                   by = std::lround(b.Y), cx = std::lround(c.X), cy = std::lround(c.Y);
        // The rounded cross product also drops faces that collapse to a line on whole pixels.
        if ((ax - bx) * (ay - cy) - (ay - by) * (ax - cx) <= 0) continue;
        const double area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        // ForEachCoveredPixel divides by the area, so an exactly flat triangle must be skipped.
        if (area == 0) continue;
        // The small slack keeps pixel centres lying on a shared edge from being lost to rounding;
        // the weights blend the three turned vertex normals.
        ForEachCoveredPixel(
            a, b, c, area, 1e-9, [&](int x, int y, double wa, double wb, double wc) {
                put(x, y, turned[f[0]] * wa + turned[f[1]] * wb + turned[f[2]] * wc);
            });
    }
}

} // namespace content
