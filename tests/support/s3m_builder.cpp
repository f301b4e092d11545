// Builds small S3M modules in code for tests.
#include "support/s3m_builder.h"

#include <algorithm>
#include <cstring>

namespace {
// Writes the low byte first (little-endian), as Put32 does with its four bytes.
void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Pads with zeros to the next multiple of 16, so that offsets stored as size/16 point exactly at
// what follows.
void Align16(std::vector<uint8_t>& b) {
    b.resize((b.size() + 15) / 16 * 16, 0);
}
} // namespace

std::vector<uint8_t> BuildS3m(const TestModule& m) {
    // Rounds the order count up to even: 3 orders become 4, and the extra entry is filled with
    // 0xFF below.
    const size_t orders = (m.Orders.size() + 1) / 2 * 2;
    const size_t patterns = m.Patterns.size();
    std::vector<uint8_t> b(0x60, 0);
    std::memcpy(b.data(), "test module", 11);
    b[0x1C] = 0x1A;
    b[0x1D] = 0x10;
    Put16(b, 0x20, static_cast<int>(orders));
    Put16(b, 0x22, 1);
    Put16(b, 0x24, static_cast<int>(patterns));
    Put16(b, 0x28, 0x1320);
    Put16(b, 0x2A, 2);
    std::memcpy(&b[0x2C], "SCRM", 4);
    b[0x30] = 64;
    b[0x31] = static_cast<uint8_t>(m.Speed);
    b[0x32] = static_cast<uint8_t>(m.Tempo);
    b[0x33] = 0x80 | 48;
    b[0x34] = 16;
    // Channels below m.Channels alternate between two runs of numbers: with 4 channels, channels 0
    // to 3 get 0, 8, 1, 9. The rest get 0xFF.
    for (int c = 0; c < 32; ++c)
        b[0x40 + c] = c < m.Channels ? static_cast<uint8_t>(c % 2 ? 8 + c / 2 : c / 2) : 0xFF;
    for (size_t i = 0; i < orders; ++i)
        b.push_back(i < m.Orders.size() ? static_cast<uint8_t>(m.Orders[i]) : 0xFF);
    // Reserves two bytes for the instrument's pointer and two per pattern. Each is filled in
    // later, in 16-byte units, once that part's place is known.
    const size_t instrumentPointer = b.size();
    b.resize(b.size() + 2 + 2 * patterns, 0);
    Align16(b);

    // One instrument: a looped square wave.
    const size_t instrument = b.size();
    Put16(b, instrumentPointer, static_cast<int>(instrument / 16));
    b.resize(instrument + 80, 0);
    const uint32_t length = 64;
    b[instrument] = 1;
    b[instrument + 0x1C] = static_cast<uint8_t>(m.SampleVolume);
    Put32(b, instrument + 0x10, length);
    Put32(b, instrument + 0x14, 0);
    Put32(b, instrument + 0x18, length);
    b[instrument + 0x1F] = 1;
    Put32(b, instrument + 0x20, 8363);
    b[instrument + 0x28] = 1;
    std::memcpy(&b[instrument + 0x4C], "SCRS", 4);
    Align16(b);
    const size_t sample = b.size();
    // The sample's pointer can only be patched into the instrument after padding has fixed where
    // the sample starts.
    Put16(b, instrument + 0x0E, static_cast<int>(sample / 16));
    for (uint32_t i = 0; i < length; ++i)
        b.push_back(i < length / 2 ? 0xC0 : 0x40);
    Align16(b);

    for (size_t p = 0; p < patterns; ++p) {
        const size_t start = b.size();
        Put16(b, instrumentPointer + 2 + 2 * p, static_cast<int>(start / 16));
        b.resize(start + 2, 0);
        std::vector<TestCell> cells = m.Patterns[p];
        // A stable sort by row keeps cells of one row in the order given. Cells at row 64 or later
        // are never written.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const TestCell& x, const TestCell& y) { return x.Row < y.Row; });
        size_t next = 0;
        for (int row = 0; row < 64; ++row) {
            for (; next < cells.size() && cells[next].Row == row; ++next) {
                const TestCell& c = cells[next];
                uint8_t what = static_cast<uint8_t>(c.Channel);
                // A note or an instrument sets one flag and writes both bytes, with a missing note
                // as 0xFF. Volume and command each add their own flag and bytes.
                if (c.Note >= 0 || c.Instrument > 0) what |= 0x20;
                if (c.Volume >= 0) what |= 0x40;
                if (c.Command > 0) what |= 0x80;
                b.push_back(what);
                if (what & 0x20) {
                    b.push_back(c.Note >= 0 ? static_cast<uint8_t>(c.Note) : 0xFF);
                    b.push_back(static_cast<uint8_t>(c.Instrument));
                }
                if (what & 0x40) b.push_back(static_cast<uint8_t>(c.Volume));
                if (what & 0x80) {
                    b.push_back(static_cast<uint8_t>(c.Command));
                    b.push_back(static_cast<uint8_t>(c.Info));
                }
            }
            // A zero byte ends every one of the 64 rows, empty rows included.
            b.push_back(0);
        }
        // The pattern's first two bytes get its packed length, counting those two bytes.
        Put16(b, start, static_cast<int>(b.size() - start));
        Align16(b);
    }
    return b;
}
