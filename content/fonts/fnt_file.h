// The bitmap font file (.fnt): a palette and column-ordered glyphs of one common height.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// One glyph: Columns x Rows palette numbers, stored column by column from the left, each
// column from the top row down (the file's order).
struct FontGlyph {
    uint8_t Code = 0;            // the character it stands for
    int Columns = 0;             // 1..256 pixel columns
    std::vector<uint8_t> Pixels; // Columns x font Rows bytes, column-major
};

// A whole font: the shared height, the 256-entry palette (6-bit components) and the glyphs.
struct BitmapFont {
    int Rows = 0; // 1..256 pixel rows of every glyph
    std::array<std::array<uint8_t, 3>, 256> Palette{};
    std::vector<FontGlyph> Glyphs; // at most 100
};

// Encodes Font as .fnt bytes; throws std::runtime_error when a count does not fit the format.
std::vector<uint8_t> EncodeFont(const BitmapFont& font);
// Decodes .fnt bytes; throws std::runtime_error when a record runs past the end of Bytes.
BitmapFont DecodeFont(const std::vector<uint8_t>& bytes);

// The glyph that the drawing code picks for Code (the last one with that code), or nullptr.
const FontGlyph* FindGlyph(const BitmapFont& font, uint8_t code);
// The distance the pen moves over Text: 10 per space, then LastColumn + 2 per glyph.
int MeasureText(const BitmapFont& font, const std::string& text);

} // namespace content
