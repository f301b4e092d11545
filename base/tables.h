// Sine and cosine tables indexed by angle in hundredths of a radian (0..628).
#pragma once

#include <array>
#include <cstdint>

#include "base/numbers.h"

inline constexpr int TableEntries = 629;

// round(256 * sin(i / 100)) and round(256 * cos(i / 100)): 8.8 fixed point, for the 2D
// effects and the scene scripts.
extern std::array<int16_t, TableEntries> SinTable, CosTable;
// round(255 * sin(i / 100)) and round(255 * cos(i / 100)), for the object rotation.
extern std::array<int16_t, TableEntries> ObjSinTable, ObjCosTable;
// round(64 * sin(i / 100)) and round(64 * cos(i / 100)), for the ripple copy.
extern std::array<int32_t, TableEntries> RippleSinTable, RippleCosTable;

void BuildTrigTables();
void BuildObjTables();
void BuildRippleTables();
