// An S3M file's layout against its size: what is refused before the player allocates, and
// what plays with a word about the missing samples.
#include <gtest/gtest.h>

#include <functional>

#include "sound/module_player.h"
#include "sound/s3m_layout.h"
#include "support/s3m_builder.h"

namespace {
// One order per pattern, and each pattern holds a single note for instrument 1. Every case damages
// a fresh copy of this module.
std::vector<uint8_t> SmallModule() {
    TestModule module;
    module.Orders = {0, 1};
    module.Patterns = {{{.Row = 0, .Channel = 0, .Note = 0x40, .Instrument = 1}},
                       {{.Row = 8, .Channel = 1, .Note = 0x44, .Instrument = 1}}};
    return BuildS3m(module);
}

// Words are little-endian: Put16(b, 0x24, 65535) writes 0xFF, then 0xFF.
void Put16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
unsigned Get16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8;
}
// Where the instrument's header is (the builder writes one instrument).
size_t InstrumentAt(const std::vector<uint8_t>& b) {
    // The instrument's pointer follows the order list, which starts at 0x60 and has the length
    // stored at 0x20. Pointers count 16-byte units, hence the * 16.
    return Get16(b, 0x60 + Get16(b, 0x20)) * 16;
}
} // namespace

TEST(S3mLayout, DamageIsFoundBeforeThePlayerSeesTheFile) {
    struct Case {
        const char* Damage;
        std::function<void(std::vector<uint8_t>&)> Make;
        const char* Error; // empty: plays
        bool Missing;
    };
    const Case cases[] = {
        {"none", [](std::vector<uint8_t>&) {}, "", false},
        {"not an S3M", [](std::vector<uint8_t>& b) { b[0x2C] = 'X'; }, "SCRM", false},
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(0x50); }, "SCRM", false},
        {"65535 patterns claimed", [](std::vector<uint8_t>& b) { Put16(b, 0x24, 65535); },
         "65535 patterns", false},
        {"tables past the end",
         [](std::vector<uint8_t>& b) {
             // 250 orders push the instrument and pattern pointers past the 0x60 + 100 bytes that
             // are left.
             Put16(b, 0x20, 250);
             b.resize(0x60 + 100);
         },
         "pointer tables", false},
        {"instrument past the end",
         [](std::vector<uint8_t>& b) { Put16(b, 0x60 + Get16(b, 0x20), 0xFFFF); }, "instrument 1",
         false},
        {"pattern past the end",
         [](std::vector<uint8_t>& b) { Put16(b, 0x60 + Get16(b, 0x20) + 2, 0xFFFF); }, "pattern 0",
         false},
        {"sample data cut short",
         [](std::vector<uint8_t>& b) { b[InstrumentAt(b) + 0x12] = 1; }, // 64 K more samples
         "", true},
    };
    // An empty Error means CheckS3mLayout finds nothing and IsPlayableModule accepts the bytes.
    // Otherwise the error must name the damage and the player must refuse the file. Among these
    // cases, Missing is set only where the sample data is cut short, and that file still plays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damage);
        std::vector<uint8_t> bytes = SmallModule();
        c.Make(bytes);
        const S3mLayout layout = CheckS3mLayout(bytes);
        if (*c.Error == 0) {
            EXPECT_EQ(layout.Error, "");
            EXPECT_TRUE(IsPlayableModule(bytes));
        } else {
            EXPECT_NE(layout.Error.find(c.Error), std::string::npos) << layout.Error;
            EXPECT_FALSE(IsPlayableModule(bytes));
        }
        EXPECT_EQ(!layout.Missing.empty(), c.Missing) << layout.Missing;
    }
}
