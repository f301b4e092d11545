// Bitmap fonts (.fnt): loading, their palette, measuring and drawing text into a Surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

// Glyph records a font file may hold.
inline constexpr int MaxFontGlyphs = 100;
// Offset of the palette in a font file; the glyph records follow it at FontGlyphsOffset.
inline constexpr size_t FontPaletteOffset = 300;
inline constexpr size_t FontGlyphsOffset = FontPaletteOffset + 768;
// Font files of this size or more are not taken.
inline constexpr size_t FontMaximumBytes = 65536;

// A loaded bitmap font.
struct FontRecord {
    std::string Name;          // data file name; set by the caller before LoadFont
    int32_t FileSize = 0;      // size of the font file in bytes
    std::vector<uint8_t> Data; // a copy of the whole file; glyph pixels are read from it
    uint8_t LastRow = 0;       // rows of every glyph, minus 1 (file byte 1)
    uint8_t GlyphCount = 0;    // glyphs in the font plus 1, 1..101 (file byte 3)
    // The font's colours (file bytes 300..1067): 256 x (red, green, blue) in 6-bit DAC units.
    std::array<std::array<uint8_t, 3>, 256> Palette{};
    // Glyph j (1..GlyphCount - 1) is entry j - 1: its character code, and the offset in Data of
    // its first pixel byte (its record's start + 2). Its LastColumn is the byte before that.
    std::array<uint8_t, MaxFontGlyphs> CharCodes{};
    std::array<uint32_t, MaxFontGlyphs> GlyphOffsets{};
    uint8_t ColorBase = 0; // added (mod 256) to every drawn glyph pixel
    // Made by the loader from the above: per character code, the entry of its glyph (the last
    // with that code), or -1; and Data with every glyph's pixels laid out row by row, at the
    // glyph's own offset, for drawing whole rows.
    std::array<int8_t, 256> GlyphOfCode = [] {
        std::array<int8_t, 256> none{};
        none.fill(-1);
        return none;
    }();
    std::vector<uint8_t> RowData;
};

// One glyph of a loaded font: (LastColumn + 1) x (LastRow + 1) pixel bytes, column by column
// from the left, each column from the top row down; and the same pixels row by row from the
// top, each row from the left.
struct Glyph {
    const uint8_t* Pixels = nullptr;
    const uint8_t* RowPixels = nullptr;
    uint8_t LastColumn = 0; // columns minus 1
};

// Loads the data file Font.Name into Font through the byte reader (ReadPos and ByteBuffer
// change); ColorBase goes to Font.ColorBase. No DAC entry is set. A missing file, one of
// 64 KiB or more, one shorter than its 1068-byte header and palette, a GlyphCount outside
// 1..101 or a glyph record past the end of the file end the show with a run-time error.
void LoadFont(FontRecord& font, uint8_t colorBase);
// Reads data file Name as LoadFont would, with the same errors, and keeps nothing.
void CheckFontFile(const std::string& name);
// LoadFont from a file's Size bytes in memory; Font.Name is only used in error lines.
void LoadFontFromMemory(FontRecord& font, const uint8_t* bytes, size_t size, uint8_t colorBase);
// Releases the font's data. The record has no glyphs afterwards until it is loaded again.
void FreeFont(FontRecord& font);

// Sets DAC entries ColorBase + i (mod 256), i = 0..Last, from the font's Palette entry i with
// each component times Factor, rounded half away from zero (the DAC keeps the low 6 bits).
// Nothing happens for Last < 0; Last is taken at most 255. Factor is usually 0.0 to 1.0.
void SetFontPalette(const FontRecord& font, int16_t last, double factor);

// The glyph of character Ch: the last glyph with that code. False if the font has none.
bool FindGlyph(const FontRecord& font, uint8_t ch, Glyph& glyph);

// Walks Text as every text call does, from pen position X: a space first moves the pen 10
// pixels; a character with a glyph is handed to Draw(pen, glyph) and then moves the pen by the
// glyph's LastColumn + 2. Returns the pen position after the text (16-bit, wrapping).
template <typename DrawGlyph>
int16_t WalkText(int16_t x, std::string_view text, const FontRecord& font, DrawGlyph&& draw) {
    int16_t pen = x;
    for (const char c : text) {
        const auto ch = static_cast<uint8_t>(c);
        Glyph glyph;
        const bool hasGlyph = FindGlyph(font, ch, glyph);
        if (ch == ' ') pen = static_cast<int16_t>(pen + 10);
        if (!hasGlyph) continue;
        draw(pen, glyph);
        pen = static_cast<int16_t>(pen + glyph.LastColumn + 2);
    }
    return pen;
}

// The distance in pixels the pen moves over Text: 10 per space, plus LastColumn + 2 per
// character with a glyph (a space's own glyph included); 16-bit, wrapping.
int16_t TextWidth(std::string_view text, const FontRecord& font);

// Draws Text with its top-left corner at (X, Y) into Target. Glyph pixels equal to Transparent
// are skipped; the others are drawn as (pixel + ColorBase) mod 256. A space moves the pen 10
// pixels before its glyph, if any, is drawn; a glyph then moves it LastColumn + 2.
// Clip false: pixels go to offset Y * 320 + pen + col + 320 * row, 16-bit, untested (offsets
// 64000 and above are dropped). Clip true: columns outside 0..319 and rows outside 0..199 are
// skipped.
void DrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, Surface target,
              bool clip, uint8_t transparent);
