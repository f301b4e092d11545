// Builds object files in memory for the 3D engine's tests and benchmarks.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// Little-endian bytes of a list of 16-bit words (given as ints, taken modulo 65536).
inline std::vector<uint8_t> WordBytes(const std::vector<int>& words) {
    std::vector<uint8_t> bytes;
    for (int w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    return bytes;
}

using Point3 = std::array<int, 3>;
using Tri = std::array<int, 3>;

// A complete object file: header, the vertices and the faces.
inline std::vector<uint8_t> ObjectBytes(const std::vector<Point3>& vertices,
                                        const std::vector<Tri>& faces) {
    std::vector<int> words{static_cast<int>(vertices.size()) - 1,
                           static_cast<int>(faces.size()) * 3};
    for (const Point3& v : vertices)
        words.insert(words.end(), v.begin(), v.end());
    for (const Tri& f : faces)
        words.insert(words.end(), f.begin(), f.end());
    return WordBytes(words);
}

// A closed cube of half side H centred on the origin, twelve faces, each running clockwise
// when seen from outside (as the engine draws front faces).
inline std::vector<uint8_t> CubeBytes(int h) {
    const std::vector<Point3> v = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                   {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Each quad (p, q, r, s) runs clockwise from outside; split into (p, q, r), (p, r, s).
    const int quads[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6},
                             {0, 4, 7, 3}, {0, 1, 5, 4}, {7, 6, 2, 3}};
    std::vector<Tri> f;
    for (const auto& q : quads) {
        f.push_back({q[0], q[1], q[2]});
        f.push_back({q[0], q[2], q[3]});
    }
    return ObjectBytes(v, f);
}

// A closed torus about the z axis: ring radius R, tube radius T, Around segments along the ring
// and Across segments around the tube (2 x Around x Across faces), each face running clockwise
// when seen from outside. Coordinates are rounded to whole file units.
inline std::vector<uint8_t> TorusBytes(double ring, double tube, int around, int across) {
    const double pi = 3.14159265358979323846;
    std::vector<Point3> v;
    std::vector<std::array<double, 3>> exact;
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            const double a = 2 * pi * i / around, b = 2 * pi * j / across;
            const double r = ring + tube * std::cos(b);
            exact.push_back({r * std::cos(a), r * std::sin(a), tube * std::sin(b)});
            v.push_back({static_cast<int>(std::lround(exact.back()[0])),
                         static_cast<int>(std::lround(exact.back()[1])),
                         static_cast<int>(std::lround(exact.back()[2]))});
        }
    }
    const auto index = [&](int i, int j) { return (i % around) * across + (j % across); };
    std::vector<Tri> f;
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            const int q[4] = {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)};
            for (Tri t : {Tri{q[0], q[1], q[2]}, Tri{q[0], q[2], q[3]}}) {
                // Orient by the normal (Pa - Pb) x (Pa - Pc) against the outward direction from
                // the tube's centre line.
                const auto& pa = exact[t[0]];
                const auto& pb = exact[t[1]];
                const auto& pc = exact[t[2]];
                const double d2[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
                const double d3[3] = {pa[0] - pc[0], pa[1] - pc[1], pa[2] - pc[2]};
                const double n[3] = {d2[1] * d3[2] - d2[2] * d3[1], d2[2] * d3[0] - d2[0] * d3[2],
                                     d2[0] * d3[1] - d2[1] * d3[0]};
                const double a = std::atan2(pa[1], pa[0]);
                const double out[3] = {pa[0] - ring * std::cos(a), pa[1] - ring * std::sin(a),
                                       pa[2]};
                if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0) std::swap(t[1], t[2]);
                f.push_back(t);
            }
        }
    }
    return ObjectBytes(v, f);
}
