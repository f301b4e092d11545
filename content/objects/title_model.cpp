// The title object: the word TROX in chunky extruded letters.
#include <algorithm>
#include <cmath>

#include "content/objects/colour_banks.h"
#include "content/objects/models.h"
#include "content/objects/o3d_file.h"
#include "content/objects/object_preview.h"

namespace content {
namespace {

// Raw file units of the title object (its load scale is 626/256 pixels a unit); letters are
// drawn on this grid so that every corner lands exactly on a file value.
constexpr double Unit = 626.0 / 256.0;

using Outline = std::vector<Vec2>;

// Letters 14 units wide and 20 high, strokes 4 wide, x right and y down from the top left.
// Letters with a hole are cut into two simple pieces along a vertical line through it.
std::vector<Outline> LetterT() {
    return {{{0, 0}, {14, 0}, {14, 4}, {9, 4}, {9, 20}, {5, 20}, {5, 4}, {0, 4}}};
}
std::vector<Outline> LetterR() {
    return {{{0, 0}, {7, 0}, {7, 4}, {4, 4}, {4, 8}, {7, 8}, {7, 12}, {4, 12}, {4, 20}, {0, 20}},
            {{7, 0},
             {11, 0},
             {14, 3},
             {14, 9},
             {11, 12},
             {14, 20},
             {10, 20},
             {7, 12},
             {7, 8},
             {10, 8},
             {10, 4},
             {7, 4}}};
}
std::vector<Outline> LetterO() {
    return {{{7, 0},
             {7, 4},
             {5, 4},
             {4, 5},
             {4, 15},
             {5, 16},
             {7, 16},
             {7, 20},
             {3, 20},
             {0, 17},
             {0, 3},
             {3, 0}},
            {{7, 0},
             {11, 0},
             {14, 3},
             {14, 17},
             {11, 20},
             {7, 20},
             {7, 16},
             {9, 16},
             {10, 15},
             {10, 5},
             {9, 4},
             {7, 4}}};
}
std::vector<Outline> LetterX() {
    return {{{0, 0},
             {4, 0},
             {7, 6},
             {10, 0},
             {14, 0},
             {9, 10},
             {14, 20},
             {10, 20},
             {7, 14},
             {4, 20},
             {0, 20},
             {5, 10}}};
}

} // namespace

Mesh ModelTitle() {
    // T R O X side by side with gaps of 2 units, centred on the origin, 6 units deep.
    const std::vector<std::vector<Outline>> letters = {LetterT(), LetterR(), LetterO(), LetterX()};
    Mesh word;
    for (size_t i = 0; i < letters.size(); ++i) {
        std::vector<Outline> pieces = letters[i];
        for (Outline& piece : pieces)
            for (Vec2& p : piece)
                p = {(p.X + 16.0 * double(i) - 31.0) * Unit, (p.Y - 10.0) * Unit};
        Append(word, ExtrudePolygons(pieces, -3 * Unit, 3 * Unit));
    }
    // Two colour banks: the letters' caps in one, their walls in the other.
    std::vector<int> banks;
    for (const Face& f : word.Faces)
        banks.push_back(std::abs(Normalised(FaceNormal(word, f)).Z) > 0.5 ? 0 : 1);
    // The show never draws the last face: make it a small piece of wall.
    OrderForColourBanks(
        word, banks, TurningViews(4),
        [](const Mesh& m, const Face& f) { return std::abs(Normalised(FaceNormal(m, f)).Z) < 0.5; },
        [](Vec3 p) { return SnapToUnits(p, Unit); });
    return word;
}

} // namespace content
