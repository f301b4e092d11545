// Checking an S3M file's layout against its size.
#include "sound/s3m_layout.h"

#include <algorithm>

namespace {
constexpr size_t HeaderBytes = 0x60;
constexpr size_t InstrumentBytes = 0x50;

// Reads without a bounds check; every call below comes after a size test that covers both bytes.
uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
// Low word first, as the file stores 32-bit values little-endian.
uint32_t Long(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(Word(bytes, at) | Word(bytes, at + 2) << 16);
}
} // namespace

S3mLayout CheckS3mLayout(std::span<const uint8_t> bytes) {
    S3mLayout layout;
    const size_t size = bytes.size();
    if (size < HeaderBytes || bytes[0x2C] != 'S' || bytes[0x2D] != 'C' || bytes[0x2E] != 'R' ||
        bytes[0x2F] != 'M') {
        layout.Error = "not an S3M module (no SCRM signature in a 96-byte header)";
        return layout;
    }
    const unsigned orders = Word(bytes, 0x20), instruments = Word(bytes, 0x22),
                   patterns = Word(bytes, 0x24);
    // Counts are tested before any offset is built from them, so the table sum below stays small.
    if (orders > S3mMaxOrders || instruments > S3mMaxInstruments || patterns > S3mMaxPatterns) {
        layout.Error = "the header claims " + std::to_string(orders) + " orders, " +
                       std::to_string(instruments) + " instruments and " +
                       std::to_string(patterns) + " patterns";
        return layout;
    }
    // End of the order list and both pointer tables: 20 orders, 5 instruments and 4 patterns end
    // at 96 + 20 + 2 * 9 = 134.
    const size_t tables = HeaderBytes + orders + 2 * (size_t{instruments} + patterns);
    if (tables > size) {
        layout.Error = "the order list and pointer tables end at byte " + std::to_string(tables) +
                       ", past the end of the file (" + std::to_string(size) + " bytes)";
        return layout;
    }
    const size_t instrumentPointers = HeaderBytes + orders;
    const size_t patternPointers = instrumentPointers + 2 * size_t{instruments};
    for (unsigned p = 0; p < patterns; ++p) {
        const size_t at = size_t{Word(bytes, patternPointers + 2 * p)} * 16;
        if (at == 0) continue; // an empty pattern
        // The first test keeps the length word inside the file before it is read (the || stops
        // there); the second requires the packed data, whose length counts from At, to end inside
        // the file.
        if (at + 2 > size || at + Word(bytes, at) > size) {
            layout.Error = "pattern " + std::to_string(p) + " runs past the end of the file";
            return layout;
        }
    }
    size_t shortSamples = 0, withData = 0;
    uint64_t missing = 0;
    for (unsigned i = 0; i < instruments; ++i) {
        const size_t at = size_t{Word(bytes, instrumentPointers + 2 * i)} * 16;
        // A zero instrument pointer is not skipped as a pattern's is; it points at the header,
        // which this test always passes since the file has at least 96 bytes.
        if (at + InstrumentBytes > size) {
            layout.Error = "instrument " + std::to_string(i + 1) + " lies past the end of the file";
            return layout;
        }
        if (bytes[at] != 1) continue; // not a sample
        // The player addresses sample data by the low 16 bits of its paragraph.
        const uint64_t data = uint64_t{Word(bytes, at + 0x0E)} * 16;
        const uint8_t flags = bytes[at + 0x1F];
        // Length from the header, doubled for flag 4 and doubled again for flag 2: 1000 with both
        // flags is 4000 bytes; the 64-bit product cannot overflow.
        const uint64_t length =
            uint64_t{Long(bytes, at + 0x10)} * ((flags & 4) ? 2 : 1) * ((flags & 2) ? 2 : 1);
        if (length == 0) continue;
        ++withData;
        const uint64_t end = data + length;
        if (end > size) {
            ++shortSamples;
            // Only the bytes past the end count: data at 900 of length 200 in a 1000-byte file
            // misses 100, data at 1200 of length 200 misses all 200.
            missing += end - std::max<uint64_t>(data, size);
        }
    }
    // Missing is filled only when no Error was set, since each error returns earlier.
    if (shortSamples > 0) {
        layout.Missing = std::to_string(shortSamples) + " of " + std::to_string(withData) +
                         " samples lack data (" + std::to_string(missing) +
                         " bytes past the end of the file)";
    }
    return layout;
}
