// Sine and cosine tables.
#include "base/tables.h"

#include <cmath>

std::array<int16_t, TableEntries> SinTable{}, CosTable{};
std::array<int16_t, TableEntries> ObjSinTable{}, ObjCosTable{};
std::array<int32_t, TableEntries> RippleSinTable{}, RippleCosTable{};

namespace {
template <typename T>
void BuildPair(std::array<T, TableEntries>& sines, std::array<T, TableEntries>& cosines,
               double scale) {
    for (int i = 0; i < TableEntries; ++i) {
        // Index i is i/100 radians, so 628 is 6.28, just under 2π.
        const double angle = i / 100.0;
        // At i = 157, sin(1.57) times 256 is about 255.9999, which rounds to 256, well inside
        // int16_t.
        sines[i] = static_cast<T>(RoundHalfAway(std::sin(angle) * scale));
        cosines[i] = static_cast<T>(RoundHalfAway(std::cos(angle) * scale));
    }
}
} // namespace

void BuildTrigTables() {
    BuildPair(SinTable, CosTable, 256.0);
}
void BuildObjTables() {
    // Scale 255 keeps the peak at 255, not 256.
    BuildPair(ObjSinTable, ObjCosTable, 255.0);
}
void BuildRippleTables() {
    BuildPair(RippleSinTable, RippleCosTable, 64.0);
}
