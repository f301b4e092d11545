// Bitmap fonts: loading, palette, measuring and drawing text.
#include "assets/font.h"

#include "assets/byte_reader.h"
#include "base/data_files.h"
#include "base/numbers.h"
#include "base/run_error.h"
#include "graphics/palette.h"
#include "platform/platform.h"

namespace {

// Every font failure is run-time error 100 at "LoadFont", with the file name leading the message.
void FontError(const std::string& name, const std::string& what) {
    FailRun(DiskReadError, "LoadFont", name + ": " + what);
}

} // namespace

void LoadFontFromMemory(FontRecord& font, const uint8_t* bytes, size_t size, uint8_t colorBase) {
    const std::string& name = font.Name;
    // Size checks come before any byte is read. A file of exactly 65536 bytes is already turned
    // away.
    if (size >= FontMaximumBytes)
        FontError(name, "file is 64 KiB or larger (" + std::to_string(size) + " bytes)");
    if (size < FontGlyphsOffset)
        FontError(name, "file is shorter than a header and a palette (" + std::to_string(size) +
                            " of 1068 bytes)");

    // The whole file goes into Data through the byte reader, one byte at a time.
    ReaderFile file = MemoryFile(name, bytes, size);
    // ReadPos is shared by every user of the byte reader. Setting it to the block size makes the
    // first ReadByte take a fresh block from this file instead of bytes left over from an earlier
    // read.
    ReadPos = ReaderBlockBytes;
    std::vector<uint8_t> data(size);
    for (uint8_t& byte : data)
        byte = ReadByte(file);

    const uint8_t lastRow = data[1];
    // The count is one more than the number of glyph records: 1 means none, and 101 means 100, the
    // size of CharCodes and GlyphOffsets.
    const uint8_t glyphCount = data[3];
    if (glyphCount < 1 || glyphCount > MaxFontGlyphs + 1)
        FontError(name, "glyph count " + std::to_string(glyphCount) + " is outside 1..101");

    // Walk the glyph records; every record must lie wholly inside the file. Each glyph's
    // pixels are also turned row by row into RowData, and its code points at it.
    const size_t glyphBytesPerColumn = size_t{lastRow} + 1;
    std::vector<uint8_t> rowData(size);
    // Reset before the walk so codes from an earlier load of this record do not survive. A later
    // record with the same code overwrites its entry, so the last glyph wins.
    font.GlyphOfCode.fill(-1);
    size_t p = FontGlyphsOffset;
    for (int j = 0; j < glyphCount - 1; ++j) {
        if (p + 2 > size)
            FontError(name, "glyph record " + std::to_string(j + 1) + " starts past the end");
        // Example: LastRow 7 and a column byte of 4 give 5 columns of 8 bytes each, so the record
        // runs 2 + 40 = 42 bytes from p.
        const size_t columns = size_t{data[p + 1]} + 1;
        const size_t end = p + 2 + columns * glyphBytesPerColumn;
        if (end > size)
            FontError(name, "glyph record " + std::to_string(j + 1) + " runs past the end");
        font.CharCodes[j] = data[p];
        font.GlyphOffsets[j] = static_cast<uint32_t>(p + 2);
        font.GlyphOfCode[data[p]] = static_cast<int8_t>(j);
        // Transposes the column-major file pixels into row-major order at the same offsets. File
        // byte p+2+col*rows+row goes to p+2+row*columns+col, so one offset in GlyphOffsets serves
        // both Data and RowData. Bytes outside glyph records stay 0 in RowData.
        for (size_t col = 0; col < columns; ++col)
            for (size_t row = 0; row < glyphBytesPerColumn; ++row)
                rowData[p + 2 + row * columns + col] =
                    data[p + 2 + col * glyphBytesPerColumn + row];
        p = end;
    }

    // 256 entries of 3 bytes from offset 300 end at byte 1067, inside the file because its size is
    // at least 1068.
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c)
            font.Palette[i][c] = data[FontPaletteOffset + 3 * i + c];
    font.FileSize = static_cast<int32_t>(size);
    font.Data = std::move(data);
    font.RowData = std::move(rowData);
    font.LastRow = lastRow;
    font.GlyphCount = glyphCount;
    font.ColorBase = colorBase;
}

void LoadFont(FontRecord& font, uint8_t colorBase) {
    GiveTurn();
    const std::vector<uint8_t> file = ReadDataFile(font.Name, "LoadFont", FontFileLimit);
    LoadFontFromMemory(font, file.data(), file.size(), colorBase);
    GiveTurn();
}

void CheckFontFile(const std::string& name) {
    // Loaded into a record of its own, which goes: the byte reader it reads through is set
    // afresh by every load.
    FontRecord scratch;
    scratch.Name = name;
    LoadFont(scratch, 0);
}

void FreeFont(FontRecord& font) {
    font.Data.clear();
    font.Data.shrink_to_fit();
    font.RowData.clear();
    font.RowData.shrink_to_fit();
    // Without data there are no glyphs: a record drawn after it is freed draws nothing.
    font.GlyphCount = 0;
}

void SetFontPalette(const FontRecord& font, int16_t last, double factor) {
    if (last < 0) return;
    // The palette has 256 entries; a larger Last would read past it.
    const int top = last > 255 ? 255 : last;
    auto scaled = [factor](uint8_t component) {
        // Example: component 63 with factor 0.5 gives 31.5, which rounds away from zero to 32. The
        // mask keeps only the low byte of the result.
        return static_cast<uint8_t>(RoundHalfAway(component * factor) & 0xFF);
    };
    for (int i = 0; i <= top; ++i) {
        const auto& rgb = font.Palette[static_cast<size_t>(i)];
        // The uint8_t cast wraps ColorBase + i mod 256, so ColorBase 200 with i 100 sets entry 44.
        SetColor(static_cast<uint8_t>(font.ColorBase + i), scaled(rgb[0]), scaled(rgb[1]),
                 scaled(rgb[2]));
    }
}

bool FindGlyph(const FontRecord& font, uint8_t ch, Glyph& glyph) {
    // A freed font has no glyphs.
    if (font.GlyphCount <= 1) return false;
    const int found = font.GlyphOfCode[ch];
    if (found < 0) return false;
    const uint32_t offset = font.GlyphOffsets[static_cast<size_t>(found)];
    glyph.Pixels = font.Data.data() + offset;
    glyph.RowPixels = font.RowData.data() + offset;
    // The byte before a glyph's pixels is its record's column byte, so this is its column count
    // minus 1.
    glyph.LastColumn = font.Data[offset - 1];
    return true;
}

int16_t TextWidth(std::string_view text, const FontRecord& font) {
    // A drawer that does nothing leaves only the pen movement, so starting from 0 the end position
    // is the width.
    return WalkText(0, text, font, [](int16_t, const Glyph&) {});
}

void DrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, Surface target,
              bool clip, uint8_t transparent) {
    // Pixels holds each column as Rows bytes, top to bottom. A clipped column therefore advances
    // Pixel by Rows to stay in step with the next column.
    const int rows = font.LastRow + 1;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        const uint8_t* pixel = glyph.Pixels;
        for (int col = 0; col <= glyph.LastColumn; ++col) {
            const int column = pen + col;
            if (clip && (column < 0 || column >= ScreenWidth)) {
                pixel += rows;
                continue;
            }
            for (int row = 0; row < rows; ++row) {
                const uint8_t value = *pixel++;
                if (value == transparent) continue;
                const auto color = static_cast<uint8_t>(value + font.ColorBase);
                if (!clip) {
                    // The sum is cast to 16 bits, so it wraps. Example: Y -1 and pen 5 at col 0
                    // give -315 for row 0, which wraps to 65221, while row 1 gives 5.
                    const auto offset =
                        static_cast<uint16_t>(y * ScreenWidth + pen + col + ScreenWidth * row);
                    PokeByte(target, offset, color);
                } else if (y + row >= 0 && y + row < ScreenHeight) {
                    PutPixel(static_cast<uint16_t>(column), static_cast<uint16_t>(y + row), color,
                             target);
                }
            }
        }
    });
}
