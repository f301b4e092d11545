// Anti-aliased glyph coverage from an outline font (TrueType or OpenType), through FreeType.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

// One rendered character: a Width x Height coverage map (0..255, rows top down) whose
// top-left pixel lies Left pixels right of the pen and Top pixels above the baseline.
struct CoverageGlyph {
    char Code = 0;
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    std::vector<uint8_t> Coverage;
    uint8_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= Width || y >= Height
                   ? 0
                   : Coverage[static_cast<size_t>(y * Width + x)];
    }
};

// Renders every character of Chars from the font file at FontPath, PixelSize pixels to the
// em, squeezed horizontally by XScale (1.0 keeps the design width). Throws
// std::runtime_error when the font cannot be opened or a character has no glyph.
std::vector<CoverageGlyph> RasteriseGlyphs(const std::filesystem::path& fontPath, int pixelSize,
                                           double xScale, const std::string& chars);

} // namespace content
