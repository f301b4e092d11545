// Face order for the renderer's alternating colour banks.
#include "content/objects/colour_banks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "content/objects/draw_order.h"

namespace content {
namespace {

// The number of places of bank 0 among the first Count places.
size_t PlacesOfBank0(size_t count) {
    size_t n = 0;
    for (size_t k = 0; k < count; ++k)
        n += ColourBank(k) == 0;
    return n;
}

// Whether Edge, shared by Faces, splits well: each of the four halves keeps its facing and an
// area of at least one square pixel where Snap puts its corners (as the file, once loaded).
bool Splittable(const Mesh& mesh, std::pair<int, int> edge, std::pair<size_t, size_t> faces,
                const GridSnap& snap) {
    auto at = [&](Vec3 p) { return snap ? snap(p) : p; };
    const Vec3 middle =
        (mesh.Vertices[size_t(edge.first)] + mesh.Vertices[size_t(edge.second)]) * 0.5;
    for (const size_t face : {faces.first, faces.second}) {
        const Face& f = mesh.Faces[face];
        const Vec3 normal = FaceNormal(mesh, f);
        for (int k = 0; k < 3; ++k) {
            if (f[size_t(k)] != edge.first && f[size_t(k)] != edge.second) continue;
            // The half that keeps corner k: corner k, the middle, and the corner opposite.
            const Vec3 p = at(mesh.Vertices[size_t(f[size_t(k)])]), m = at(middle);
            Vec3 q{};
            for (int v : f)
                if (v != edge.first && v != edge.second) q = at(mesh.Vertices[size_t(v)]);
            const Vec3 half = Cross(m - p, q - p);
            if (std::abs(Dot(half, Normalised(normal))) < 2) return false;
        }
    }
    return true;
}

// Splits Edge at its middle, and each of the two Faces that share it into two of its bank.
void SplitEdge(Mesh& mesh, std::vector<int>& banks, std::pair<int, int> edge,
               std::pair<size_t, size_t> faces) {
    const int m = AddVertex(
        mesh, (mesh.Vertices[size_t(edge.first)] + mesh.Vertices[size_t(edge.second)]) * 0.5);
    for (const size_t face : {faces.first, faces.second}) {
        Face& f = mesh.Faces[face];
        for (int k = 0; k < 3; ++k) {
            const int a = f[size_t(k)], b = f[size_t((k + 1) % 3)], c = f[size_t((k + 2) % 3)];
            if ((a == edge.first && b == edge.second) || (a == edge.second && b == edge.first)) {
                f = {a, m, c};
                mesh.Faces.push_back({m, b, c});
                banks.push_back(banks[face]);
                break;
            }
        }
    }
}

// Splits the longest edge between two faces of bank Bank at its middle, each face into two:
// two faces more in that bank.
void SplitEdgeWithin(Mesh& mesh, std::vector<int>& banks, int bank, const GridSnap& snap) {
    std::map<std::pair<int, int>, size_t> faceOfEdge;
    for (size_t i = 0; i < mesh.Faces.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            faceOfEdge[{mesh.Faces[i][k], mesh.Faces[i][(k + 1) % 3]}] = i;
    double longest = 0;
    std::pair<int, int> edge{-1, -1};
    std::pair<size_t, size_t> faces{};
    for (const auto& [e, face] : faceOfEdge) {
        const auto twin = faceOfEdge.find({e.second, e.first});
        if (twin == faceOfEdge.end() || banks[face] != bank || banks[twin->second] != bank)
            continue;
        if (!Splittable(mesh, e, {face, twin->second}, snap)) continue;
        const double length =
            Length(mesh.Vertices[size_t(e.first)] - mesh.Vertices[size_t(e.second)]);
        if (length > longest) longest = length, edge = e, faces = {face, twin->second};
    }
    if (edge.first < 0) throw std::logic_error("no edge to split within a colour bank");
    SplitEdge(mesh, banks, edge, faces);
}

// Splits the longest edge between a face of bank 0 and a face of bank 1 at its middle, each of
// the two faces into two of its bank: one face more in each bank.
void SplitEdgeBetweenBanks(Mesh& mesh, std::vector<int>& banks, const GridSnap& snap) {
    std::map<std::pair<int, int>, size_t> faceOfEdge;
    for (size_t i = 0; i < mesh.Faces.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            faceOfEdge[{mesh.Faces[i][k], mesh.Faces[i][(k + 1) % 3]}] = i;
    double longest = 0;
    size_t first = 0, second = 0;
    int from = -1, to = -1;
    for (const auto& [edge, face] : faceOfEdge) {
        const auto twin = faceOfEdge.find({edge.second, edge.first});
        if (twin == faceOfEdge.end() || banks[face] != 0 || banks[twin->second] != 1) continue;
        if (!Splittable(mesh, edge, {face, twin->second}, snap)) continue;
        const double length =
            Length(mesh.Vertices[size_t(edge.first)] - mesh.Vertices[size_t(edge.second)]);
        if (length > longest)
            longest = length, first = face, second = twin->second, from = edge.first,
            to = edge.second;
    }
    if (from < 0) throw std::logic_error("no edge between the colour banks");
    SplitEdge(mesh, banks, {from, to}, {first, second});
}

// The smallest face of the bank of the last place that Accept allows, or the face count.
size_t FaceForLastPlace(const Mesh& mesh, const std::vector<int>& banks,
                        const std::function<bool(const Mesh&, const Face&)>& accept) {
    const size_t n = mesh.Faces.size();
    size_t last = n;
    double lastArea = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const double area = Length(FaceNormal(mesh, mesh.Faces[i]));
        if (banks[i] == ColourBank(n - 1) && area < lastArea &&
            (!accept || accept(mesh, mesh.Faces[i])))
            lastArea = area, last = i;
    }
    return last;
}

} // namespace

int ColourBank(size_t place) {
    return static_cast<int>((place + 1) / 2 % 2);
}

void OrderForColourBanks(Mesh& mesh, std::vector<int> banks, const std::vector<PreviewView>& views,
                         const std::function<bool(const Mesh&, const Face&)>& lastFace,
                         const GridSnap& snap) {
    if (banks.size() != mesh.Faces.size())
        throw std::logic_error("every face needs its colour bank");
    // Balance the banks; while the last place's bank has no face for it, move the balance on
    // by one face in each bank.
    size_t last = 0;
    for (int attempt = 0;; ++attempt) {
        for (;;) {
            const size_t inBank0 = size_t(std::count(banks.begin(), banks.end(), 0));
            const size_t wanted = PlacesOfBank0(banks.size());
            if (inBank0 == wanted) break;
            SplitEdgeWithin(mesh, banks, inBank0 < wanted ? 0 : 1, snap);
        }
        last = FaceForLastPlace(mesh, banks, lastFace);
        if (last < mesh.Faces.size()) break;
        if (attempt == 8) throw std::logic_error("no face for the last place");
        SplitEdgeBetweenBanks(mesh, banks, snap);
    }
    const size_t n = mesh.Faces.size();
    // Greedy order: each place takes, among the faces of its bank still to place, the one that
    // the fewest of the others should come before.
    std::vector<std::vector<std::pair<size_t, int>>> covers(n);
    std::vector<long> before(n, 0);
    for (const auto& [key, weight] : DepthPrecedence(mesh, views)) {
        const size_t a = size_t(key >> 32), b = size_t(key & 0xFFFFFFFFu);
        covers[a].emplace_back(b, weight);
        before[b] += weight;
    }
    std::vector<char> placed(n, 0);
    placed[last] = 1;
    std::vector<Face> ordered;
    for (size_t k = 0; k + 1 < n; ++k) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (!placed[i] && banks[i] == ColourBank(k) && (best == n || before[i] < before[best]))
                best = i;
        placed[best] = 1;
        ordered.push_back(mesh.Faces[best]);
        for (const auto& [covered, weight] : covers[best])
            before[covered] -= weight;
    }
    ordered.push_back(mesh.Faces[last]);
    mesh.Faces = ordered;
}

} // namespace content
