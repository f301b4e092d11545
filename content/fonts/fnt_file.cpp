// Writing and reading the bitmap font file (.fnt).
#include "content/fonts/fnt_file.h"

#include <stdexcept>

namespace content {
namespace {
// The palette's 256 entries of three bytes fill offsets 300 to 1067, so the glyph records begin
// right after it, at 300 + 768 = 1068. Bytes before 300, apart from 1 and 3, are written as zero
// and never read back.
constexpr size_t PaletteOffset = 300;
constexpr size_t GlyphOffset = 1068;
} // namespace

std::vector<uint8_t> EncodeFont(const BitmapFont& font) {
    // Rows is stored less one in a single byte, so only 1..256 fits; a font 30 rows tall is stored
    // as 29.
    if (font.Rows < 1 || font.Rows > 256) throw std::runtime_error("font height out of range");
    if (font.Glyphs.size() > 100) throw std::runtime_error("more than 100 glyphs");
    std::vector<uint8_t> bytes(GlyphOffset, 0);
    bytes[1] = static_cast<uint8_t>(font.Rows - 1);
    // The glyph count is stored plus one, so 100 glyphs give 101, which still fits in a byte;
    // DecodeFont subtracts the one again.
    bytes[3] = static_cast<uint8_t>(font.Glyphs.size() + 1);
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c)
            bytes[PaletteOffset + 3 * i + c] = font.Palette[i][c];
    for (const FontGlyph& glyph : font.Glyphs) {
        // A record carries no length of its own, because the reader works out its size as Columns
        // x Rows. Pixels must therefore hold exactly that many bytes, or every later record would
        // be misread.
        if (glyph.Columns < 1 || glyph.Columns > 256 ||
            glyph.Pixels.size() != static_cast<size_t>(glyph.Columns * font.Rows))
            throw std::runtime_error("glyph size does not match its pixels");
        bytes.push_back(glyph.Code);
        bytes.push_back(static_cast<uint8_t>(glyph.Columns - 1));
        bytes.insert(bytes.end(), glyph.Pixels.begin(), glyph.Pixels.end());
    }
    // The whole file must stay under 65536 bytes, so the size is checked only after every record
    // has been appended.
    if (bytes.size() >= 65536) throw std::runtime_error("font file of 64 KiB or more");
    return bytes;
}

BitmapFont DecodeFont(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < GlyphOffset) throw std::runtime_error("font file shorter than its header");
    BitmapFont font;
    font.Rows = bytes[1] + 1;
    // A count byte of 0 gives -1 here, and the loop then reads no glyphs at all.
    const int glyphCount = bytes[3] - 1;
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c)
            font.Palette[i][c] = bytes[PaletteOffset + 3 * i + c];
    size_t p = GlyphOffset;
    for (int j = 0; j < glyphCount; ++j) {
        // The code and column bytes are checked before they are read; the pixel bytes are checked
        // next, once their size is known.
        if (p + 2 > bytes.size()) throw std::runtime_error("glyph record past the end");
        FontGlyph glyph;
        glyph.Code = bytes[p];
        glyph.Columns = bytes[p + 1] + 1;
        const size_t size = static_cast<size_t>(glyph.Columns) * static_cast<size_t>(font.Rows);
        if (p + 2 + size > bytes.size()) throw std::runtime_error("glyph pixels past the end");
        glyph.Pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(p + 2),
                            bytes.begin() + static_cast<std::ptrdiff_t>(p + 2 + size));
        font.Glyphs.push_back(std::move(glyph));
        p += 2 + size;
    }
    return font;
}

// Every glyph is scanned and the last match is kept, so when a code appears twice the later glyph
// wins.
const FontGlyph* FindGlyph(const BitmapFont& font, uint8_t code) {
    const FontGlyph* found = nullptr;
    for (const FontGlyph& glyph : font.Glyphs)
        if (glyph.Code == code) found = &glyph;
    return found;
}

int MeasureText(const BitmapFont& font, const std::string& text) {
    int width = 0;
    for (char ch : text) {
        // A space adds 10, and if the font also has a glyph for the space, that glyph's Columns +
        // 1 is added as well.
        if (ch == ' ') width += 10;
        if (const FontGlyph* glyph = FindGlyph(font, static_cast<uint8_t>(ch)))
            width += glyph->Columns + 1;
    }
    return width;
}

} // namespace content
