// Scream Tracker 3 module writer: the layout both libxmp and libopenmpt load.
#include "content/music/s3m_writer.h"

#include <algorithm>
#include <stdexcept>

namespace content::music {
namespace {

// Little-endian, into bytes the caller has already allocated.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Low 16 bits first, matching the little-endian layout.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// Copies at most `width` characters and writes no terminator; the rest of the field keeps the
// zeros it was allocated with.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t width) {
    for (size_t i = 0; i < width && i < text.size(); ++i)
        out[at + i] = static_cast<uint8_t>(text[i]);
}

// Pads the file to the next 16-byte boundary and returns that offset.
size_t Align16(std::vector<uint8_t>& out) {
    while (out.size() % 16 != 0)
        out.push_back(0);
    return out.size();
}

// Block offsets are stored as 16-byte paragraphs in 16-bit fields, so anything from 0xFFFF × 16 +
// 16 bytes on throws.
uint16_t Paragraph(size_t offset) {
    if (offset / 16 > 0xFFFF) throw std::runtime_error("S3M block beyond 1 MiB");
    return static_cast<uint16_t>(offset / 16);
}

} // namespace

// Starts with a two-byte length placeholder, patched at the end with the packed size including
// those two bytes. Each non-empty cell writes a mask byte: its channel in the low bits, plus flags
// for note and instrument, volume, and command. Only the flagged bytes follow, and a 0 closes each
// row.
std::vector<uint8_t> PackPattern(const Pattern& pattern) {
    std::vector<uint8_t> out{0, 0};
    for (const auto& row : pattern.rows) {
        for (int ch = 0; ch < pattern.channels; ++ch) {
            const Cell& cell = row[static_cast<size_t>(ch)];
            uint8_t mask = static_cast<uint8_t>(ch);
            if (cell.note != kNoNote || cell.instrument != 0) mask |= 0x20;
            if (cell.volume >= 0) mask |= 0x40;
            if (cell.command != 0) mask |= 0x80;
            if ((mask & 0xE0) == 0) continue;
            out.push_back(mask);
            if (mask & 0x20) {
                out.push_back(cell.note);
                out.push_back(cell.instrument);
            }
            if (mask & 0x40) out.push_back(static_cast<uint8_t>(std::min<int>(cell.volume, 64)));
            if (mask & 0x80) {
                out.push_back(cell.command);
                out.push_back(cell.info);
            }
        }
        out.push_back(0);
    }
    Put16(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

// The layout is a 0x60-byte header, the order list, sample and pattern pointer tables, 32 pan
// bytes, then 80-byte sample headers, packed patterns and sample data. Each block starts on a
// 16-byte boundary. Pointer tables are filled as blocks are placed, and sample headers are
// completed last, once their data offsets are known.
std::vector<uint8_t> WriteS3m(const Module& module) {
    if (module.channels < 1 || module.channels > kMaxChannels)
        throw std::runtime_error("bad channel count");
    std::vector<uint8_t> orders = module.orders;
    // The order list is padded with an end marker to an even length, and the header count includes
    // that pad.
    if (orders.size() % 2 != 0) orders.push_back(kEndOfOrders);
    const size_t sampleCount = module.samples.size();
    const size_t patternCount = module.patterns.size();

    std::vector<uint8_t> out(0x60, 0);
    PutText(out, 0, module.title, 27);
    out[0x1C] = 0x1A;
    out[0x1D] = 0x10;
    Put16(out, 0x20, static_cast<uint32_t>(orders.size()));
    Put16(out, 0x22, static_cast<uint32_t>(sampleCount));
    Put16(out, 0x24, static_cast<uint32_t>(patternCount));
    Put16(out, 0x28, 0x1320);
    Put16(out, 0x2A, 2); // unsigned sample data
    PutText(out, 0x2C, "SCRM", 4);
    out[0x30] = module.globalVolume;
    out[0x31] = module.initialSpeed;
    out[0x32] = module.initialTempo;
    // The high bit set here is the format's stereo flag; the low seven bits carry the master
    // volume.
    out[0x33] = static_cast<uint8_t>(0x80 | (module.masterVolume & 0x7F));
    out[0x34] = 16;
    out[0x35] = 0xFC; // a pan table follows
    int left = 0;
    int right = 0;
    // Channels panned below 8 take left numbers 0, 1, ... in order; the rest take right numbers 8,
    // 9, .... For example, pans {3, 12, 3} give 0, 8, 1. Unused channels are 0xFF.
    for (int ch = 0; ch < 32; ++ch) {
        uint8_t setting = 0xFF;
        if (ch < module.channels) {
            setting = module.pan[static_cast<size_t>(ch)] < 8
                          ? static_cast<uint8_t>(left++ & 7)
                          : static_cast<uint8_t>(8 + (right++ & 7));
        }
        out[0x40 + static_cast<size_t>(ch)] = setting;
    }
    out.insert(out.end(), orders.begin(), orders.end());
    const size_t sampleTable = out.size();
    out.resize(out.size() + 2 * sampleCount, 0);
    const size_t patternTable = out.size();
    out.resize(out.size() + 2 * patternCount, 0);
    // One byte per channel: 0x20 marks the low nibble as a valid pan; unused channels get 0.
    for (int ch = 0; ch < 32; ++ch) {
        out.push_back(ch < module.channels
                          ? static_cast<uint8_t>(0x20 | (module.pan[static_cast<size_t>(ch)] & 15))
                          : uint8_t{0});
    }

    // Headers are reserved before the patterns so that their paragraph pointers can be written
    // now. Their contents wait until the data offsets are known.
    std::vector<size_t> headerAt(sampleCount);
    for (size_t i = 0; i < sampleCount; ++i) {
        headerAt[i] = Align16(out);
        Put16(out, sampleTable + 2 * i, Paragraph(headerAt[i]));
        out.resize(out.size() + 80, 0);
    }
    for (size_t i = 0; i < patternCount; ++i) {
        const size_t at = Align16(out);
        Put16(out, patternTable + 2 * i, Paragraph(at));
        const std::vector<uint8_t> packed = PackPattern(module.patterns[i]);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    for (size_t i = 0; i < sampleCount; ++i) {
        const Sample& sample = module.samples[i];
        const size_t dataAt = Align16(out);
        const size_t h = headerAt[i];
        out[h] = 1;
        PutText(out, h + 1, sample.name, 12);
        const uint16_t seg = Paragraph(dataAt);
        out[h + 0x0D] = 0;
        Put16(out, h + 0x0E, seg);
        Put32(out, h + 0x10, static_cast<uint32_t>(sample.data.size()));
        // A loop counts only when its end lies after its start and within the data; otherwise both
        // loop fields are zero and the loop flag stays clear.
        const bool looped =
            sample.loopEnd > sample.loopStart && sample.loopEnd <= sample.data.size();
        Put32(out, h + 0x14, looped ? sample.loopStart : 0);
        Put32(out, h + 0x18, looped ? sample.loopEnd : 0);
        out[h + 0x1C] = std::min<uint8_t>(sample.volume, 64);
        // Bit 1 marks the loop and bit 4 marks 16-bit data, matching the two bytes written per
        // value below.
        out[h + 0x1F] = static_cast<uint8_t>((looped ? 1 : 0) | 4);
        Put32(out, h + 0x20, sample.c2spd);
        out[h + 0x28] = 1;
        PutText(out, h + 0x30, sample.name, 27);
        PutText(out, h + 0x4C, "SCRS", 4);
        for (int16_t value : sample.data) {
            // Flipping the top bit turns signed 16-bit values into the unsigned form the header
            // announces; for example, 0 becomes 0x8000. The bytes are written low byte first.
            const uint16_t u = static_cast<uint16_t>(static_cast<uint16_t>(value) ^ 0x8000u);
            out.push_back(static_cast<uint8_t>(u & 0xFF));
            out.push_back(static_cast<uint8_t>(u >> 8));
        }
    }
    Align16(out);
    return out;
}

} // namespace content::music
