// The plain ripple copy and two-page scroller.
#include "effects/reference/reference_effects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/tables.h"
#include "effects/group_copy.h"

namespace Reference {

namespace {
// A ripple offset: a table entry divided by 8, rounded toward minus infinity (-8..8).
int RippleShift(uint32_t angle) {
    // Held to the table's own range, -64..64, so no move can leave the rows it belongs to.
    return std::clamp(RippleSinTable[angle % AngleSteps], -64, 64) >> 3;
}
} // namespace

void RippleCopy(uint16_t phase, Surface src, Surface dst) {
    // The group offsets depend only on the group and Phase: the same for every row.
    std::array<int, 76> blockShift{};
    for (uint32_t g = 2; g <= 75; ++g)
        blockShift[g] = RippleShift((phase + g) * 16);
    for (uint32_t y = 10; y <= 189; ++y) {
        const uint32_t base = y * 320 + 10;
        const int rowShift = RippleShift((phase + y) * 8);
        // The shifts are -8..8 (the table's amplitude is 64), so every move lies between
        // offsets 3192 and 60800: plain moves, each read before its write.
        const uint8_t* from = src.Bytes + base;
        uint8_t* to = dst.Bytes + static_cast<int>(base) + rowShift;
        for (uint32_t g = 2; g <= 75; ++g, from += 4, to += 4) {
            uint8_t group[4];
            std::memcpy(group, from + blockShift[g], 4);
            std::memcpy(to, group, 4);
        }
    }
}

void ScrollPair(Surface dst, int16_t scroll) {
    const int skip = scroll < 0 ? -scroll : 0;
    // Strip positions p = Scroll + 4m, m = 0..79: the groups with 0 < p < 320 come from Page1,
    // then those with 320 <= p < 640 from Page2; s and d advance only over copied groups, so
    // each source is one run of consecutive groups.
    int fromPage1 = 0, fromPage2 = 0;
    for (int m = 0, p = scroll; m < 80; ++m, p += 4) {
        if (p > 0 && p < 320) {
            ++fromPage1;
        } else if (p >= 320 && p < 640) {
            ++fromPage2;
        }
    }
    for (int i = 0; i < 160; ++i) {
        auto s = static_cast<uint16_t>((17 + i) * 320 + scroll + skip);
        auto d = static_cast<uint16_t>((18 + i) * 320 + skip);
        CopyGroups(Page1, s, dst, d, fromPage1);
        s = static_cast<uint16_t>(s + 4 * fromPage1);
        d = static_cast<uint16_t>(d + 4 * fromPage1);
        CopyGroups(Page2, s, dst, d, fromPage2);
    }
}

} // namespace Reference
