// Decoding the packed pattern data of an S3M file for the raw commands.
#include "sound/s3m_cells.h"

namespace {
constexpr int Rows = 64;
constexpr int Channels = 32;

// Little-endian 16-bit read that returns 0 when either byte would lie outside Bytes, so a cut-off
// header or pointer table reads as zero counts and zero pointers, and a zero pattern pointer is
// skipped below.
uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
    if (at + 1 >= bytes.size()) return 0;
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
} // namespace

S3mCell S3mCells::At(int pattern, int row, int channel) const {
    if (pattern < 0 || pattern >= Patterns || row < 0 || row >= Rows || channel < 0 ||
        channel >= Channels)
        return {};
    // Pattern-major, then row, then channel: pattern 1, row 2, channel 3 sits at (1 * 64 + 2) * 32
    // + 3 = 2115.
    return Cells[(static_cast<size_t>(pattern) * Rows + row) * Channels + channel];
}

S3mCells ReadS3mCells(std::span<const uint8_t> bytes) {
    S3mCells result;
    if (bytes.size() < 0x60 || bytes[0x2C] != 'S' || bytes[0x2D] != 'C' || bytes[0x2E] != 'R' ||
        bytes[0x2F] != 'M')
        return result;
    const size_t orders = Word(bytes, 0x20);
    const size_t instruments = Word(bytes, 0x22);
    const size_t patterns = Word(bytes, 0x24);
    result.Patterns = static_cast<int>(patterns);
    result.Cells.resize(patterns * Rows * Channels);
    // The pattern pointers follow the 96-byte header, one byte per order and two per instrument
    // pointer: 10 orders and 3 instruments put them at 96 + 10 + 6 = 112.
    const size_t pointers = 0x60 + orders + 2 * instruments;
    for (size_t p = 0; p < patterns; ++p) {
        const size_t start = static_cast<size_t>(Word(bytes, pointers + 2 * p)) * 16;
        if (start == 0 || start + 2 > bytes.size()) continue;
        // The first word of a packed pattern is its length counted from Start, so its own two
        // bytes lie inside it; a length past the file is cut to the file.
        size_t end = start + Word(bytes, start);
        if (end > bytes.size()) end = bytes.size();
        size_t at = start + 2;
        for (int row = 0; row < Rows && at < end;) {
            const uint8_t what = bytes[at++];
            if (what == 0) {
                ++row;
                continue;
            }
            // Flag 0x20 brings two bytes, 0x40 one and 0x80 two, in that order, and the low five
            // bits name the channel: 0xA3 needs 4 bytes, skips 2 and stores the last 2 as channel
            // 3's command and info.
            const size_t needed =
                ((what & 0x20) ? 2u : 0u) + ((what & 0x40) ? 1u : 0u) + ((what & 0x80) ? 2u : 0u);
            // A cell that would overrun the pattern ends it; the rows it leaves keep empty cells.
            if (at + needed > end) break;
            at += ((what & 0x20) ? 2u : 0u) + ((what & 0x40) ? 1u : 0u);
            if (what & 0x80) {
                S3mCell& cell = result.Cells[(p * Rows + row) * Channels + (what & 31)];
                cell.Command = bytes[at];
                cell.Info = bytes[at + 1];
                at += 2;
            }
        }
    }
    return result;
}
