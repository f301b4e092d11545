// How well a face order stands in for hidden-surface removal.
#include "content/objects/draw_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace content {

void RasteriseFaces(const std::vector<Vec3>& positions, const std::vector<Face>& faces,
                    size_t count, const PreviewView& view,
                    const std::function<void(int face, int x, int y, double depth)>& visit) {
    // View angles are hundredths of a radian; the centre shifts only x and y, so depth stays the
    // turned z.
    const Mat3 turn = ObjectRotation(view.AngleX / 100.0, view.AngleY / 100.0, view.AngleZ / 100.0);
    std::vector<Vec3> screen;
    screen.reserve(positions.size());
    for (const Vec3& p : positions)
        screen.push_back(turn * p + Vec3{double(view.CentreX), double(view.CentreY), 0});
    // A Count larger than the face list is clamped to it.
    for (size_t i = 0; i < std::min(count, faces.size()); ++i) {
        const Face& f = faces[i];
        const Vec3 a = screen[size_t(f[0])], b = screen[size_t(f[1])], c = screen[size_t(f[2])];
        // Twice the signed screen area, used both for the facing test and passed on with the
        // corners.
        const double area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        if (area <= 0) continue; // turned away: clockwise on a y-down screen is positive
        ForEachCoveredPixel(a, b, c, area, 0.0, [&](int x, int y, double wa, double wb, double wc) {
            // Depth at the pixel mixes the corners' depths by the weights the covering gives.
            visit(int(i), x, y, wa * a.Z + wb * b.Z + wc * c.Z);
        });
    }
}

std::unordered_map<uint64_t, int> DepthPrecedence(const Mesh& mesh,
                                                  const std::vector<PreviewView>& views) {
    std::unordered_map<uint64_t, int> weight;
    std::vector<std::tuple<int, double, int>> covered; // pixel, depth, face
    for (const PreviewView& view : views) {
        covered.clear();
        RasteriseFaces(mesh.Vertices, mesh.Faces, mesh.Faces.size(), view,
                       [&](int face, int x, int y, double depth) {
                           // Pixel index on the 320-wide screen; sorting the tuples groups entries
                           // by pixel and then by rising depth, so in each group later entries lie
                           // nearer the viewer.
                           covered.emplace_back(y * 320 + x, depth, face);
                       });
        std::sort(covered.begin(), covered.end());
        for (size_t start = 0; start < covered.size();) {
            size_t end = start;
            while (end < covered.size() && std::get<0>(covered[end]) == std::get<0>(covered[start]))
                ++end;
            // Faces meeting at a pixel at nearly the same depth (a shared edge) need no order.
            for (size_t i = start; i < end; ++i)
                for (size_t j = i + 1; j < end; ++j)
                    if (std::get<1>(covered[j]) > std::get<1>(covered[i]) + 0.5)
                        ++weight[uint64_t(std::get<2>(covered[i])) << 32 |
                                 uint32_t(std::get<2>(covered[j]))];
            start = end;
        }
    }
    return weight;
}

void OrderForDrawing(Mesh& mesh, const std::vector<PreviewView>& views,
                     const std::function<double(const Mesh&, const Face&)>& key) {
    const size_t n = mesh.Faces.size();
    std::vector<std::vector<std::pair<size_t, int>>> covers(n);
    std::vector<long> before(n, 0); // pixels of faces still to place that this face covers
    for (const auto& [pair, weight] : DepthPrecedence(mesh, views)) {
        const size_t a = size_t(pair >> 32), b = size_t(pair & 0xFFFFFFFFu);
        // covers[a] lists the faces A should be drawn before, so their counts can be lowered once
        // A is placed.
        covers[a].emplace_back(b, weight);
        before[b] += weight;
    }
    std::vector<double> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = key(mesh, mesh.Faces[i]);
    std::vector<char> placed(n, 0);
    std::vector<Face> ordered;
    ordered.reserve(n);
    // Each step takes the unplaced face with the smallest count, then the smaller key, then the
    // lower index; placing it takes its weight off the faces it should precede, so a face whose
    // predecessors are all placed drops to zero.
    for (size_t k = 0; k < n; ++k) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            if (placed[i]) continue;
            if (best == n || before[i] < before[best] ||
                (before[i] == before[best] && keys[i] < keys[best]))
                best = i;
        }
        placed[best] = 1;
        ordered.push_back(mesh.Faces[best]);
        for (const auto& [covered, weight] : covers[best])
            before[covered] -= weight;
    }
    mesh.Faces = ordered;
}

double PaintersErrorRate(const ObjectFile& object, int scale,
                         const std::vector<PreviewView>& views) {
    std::vector<Vec3> positions;
    for (const auto& v : LoadedVertices(object, scale))
        positions.push_back({double(v[0]), double(v[1]), double(v[2])});
    std::vector<Face> faces;
    for (const auto& f : object.Faces)
        faces.push_back({int(f[0]), int(f[1]), int(f[2])});
    long covered = 0, wrong = 0;
    std::vector<int> painted(320 * 200);
    std::vector<double> paintedDepth(320 * 200), nearest(320 * 200);
    for (const PreviewView& view : views) {
        // -1 marks a pixel that no face covers; nearest starts below any depth.
        std::fill(painted.begin(), painted.end(), -1);
        std::fill(nearest.begin(), nearest.end(), -std::numeric_limits<double>::infinity());
        // Leaving out the last face matches the show; the empty check keeps faces.size() - 1 from
        // wrapping.
        RasteriseFaces(positions, faces, faces.empty() ? 0 : faces.size() - 1, view,
                       [&](int face, int x, int y, double depth) {
                           const size_t at = size_t(y * 320 + x);
                           // Later faces overwrite earlier ones, as painting in file order does,
                           // while nearest keeps the largest depth any face reaches here.
                           painted[at] = face;
                           paintedDepth[at] = depth;
                           nearest[at] = std::max(nearest[at], depth);
                       });
        for (size_t at = 0; at < painted.size(); ++at) {
            if (painted[at] < 0) continue;
            ++covered;
            // Faces that meet at this pixel at nearly the same depth are both right.
            if (paintedDepth[at] < nearest[at] - 0.5) ++wrong;
        }
    }
    // An object that covers no pixel counts as error-free.
    return covered == 0 ? 0.0 : double(wrong) / double(covered);
}

} // namespace content
