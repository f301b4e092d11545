// Builds object files in memory for the 3D engine's tests and benchmarks.
#pragma once

#include <array>
#include <cstdint>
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
