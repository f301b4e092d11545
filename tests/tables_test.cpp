// The sine and cosine tables.
#include <gtest/gtest.h>

#include "base/tables.h"

// The rows show the scales: 256 in SinTable and CosTable, 255 in the Obj tables, 64 in the Ripple
// tables. Sine peaks at 157 and is zero again at 314. Index 628 is read, so the tables hold at
// least 629 entries.
TEST(Tables, TellingRowsAreExact) {
    BuildTrigTables();
    BuildObjTables();
    BuildRippleTables();
    struct Row {
        int i, sin, cos, objSin, objCos, ripSin, ripCos;
    };
    const Row rows[] = {
        {0, 0, 256, 0, 255, 0, 64},         {1, 3, 256, 3, 255, 1, 64},
        {50, 123, 225, 122, 224, 31, 56},   {100, 215, 138, 215, 138, 54, 35},
        {157, 256, 0, 255, 0, 64, 0},       {200, 233, -107, 232, -106, 58, -27},
        {314, 0, -256, 0, -255, 0, -64},    {400, -194, -167, -193, -167, -48, -42},
        {471, -256, -1, -255, -1, -64, 0},  {500, -245, 73, -245, 72, -61, 18},
        {600, -72, 246, -71, 245, -18, 61}, {627, -3, 256, -3, 255, -1, 64},
        {628, -1, 256, -1, 255, 0, 64},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_EQ(SinTable[r.i], r.sin);
        EXPECT_EQ(CosTable[r.i], r.cos);
        EXPECT_EQ(ObjSinTable[r.i], r.objSin);
        EXPECT_EQ(ObjCosTable[r.i], r.objCos);
        EXPECT_EQ(RippleSinTable[r.i], r.ripSin);
        EXPECT_EQ(RippleCosTable[r.i], r.ripCos);
    }
    // An extra Obj cosine check between the rows above.
    EXPECT_EQ(ObjCosTable[89], 161);
}

// Building the tables a second time must give the same sines as the first build.
TEST(Tables, BuildingTwiceChangesNothing) {
    BuildTrigTables();
    const auto sines = SinTable;
    BuildTrigTables();
    EXPECT_EQ(sines, SinTable);
}
