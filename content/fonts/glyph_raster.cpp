// Anti-aliased glyph coverage from an outline font (TrueType or OpenType), through FreeType.
#include "content/fonts/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace content {

std::vector<CoverageGlyph> RasteriseGlyphs(const std::filesystem::path& fontPath, int pixelSize,
                                           double xScale, const std::string& chars) {
    // Each call opens its own library and face and releases both on every way out: after a failed
    // open, in the catch that rethrows, and after the loop.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open font " + fontPath.string());
    }
    std::vector<CoverageGlyph> glyphs;
    try {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        // The matrix is 16.16 fixed point, so an xScale of 0.86 becomes lround(56360.96) = 56361.
        // The yy entry 0x10000 is 1.0, which leaves heights unscaled.
        FT_Matrix squeeze{static_cast<FT_Fixed>(std::lround(xScale * 65536.0)), 0, 0, 0x10000};
        FT_Set_Transform(face, &squeeze, nullptr);
        for (char ch : chars) {
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(ch));
            // Index 0 means the font has no glyph for the character. The space is let through
            // because it only needs to advance the pen.
            if (index == 0 && ch != ' ')
                throw std::runtime_error(std::string("no glyph for '") + ch + "'");
            // FT_LOAD_NO_BITMAP skips embedded bitmap strikes, so every glyph is drawn from the
            // outline at this size. FT_LOAD_RENDER fills slot->bitmap with 8-bit coverage.
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0)
                throw std::runtime_error(std::string("cannot render '") + ch + "'");
            const FT_GlyphSlot slot = face->glyph;
            CoverageGlyph glyph;
            glyph.Code = ch;
            glyph.Width = static_cast<int>(slot->bitmap.width);
            glyph.Height = static_cast<int>(slot->bitmap.rows);
            glyph.Left = slot->bitmap_left;
            glyph.Top = slot->bitmap_top;
            glyph.Coverage.resize(static_cast<size_t>(glyph.Width * glyph.Height));
            // The copy goes row by row through pitch, because a bitmap row may be padded beyond
            // Width bytes, while Coverage packs exactly Width bytes per row.
            for (int y = 0; y < glyph.Height; ++y)
                for (int x = 0; x < glyph.Width; ++x)
                    glyph.Coverage[static_cast<size_t>(y * glyph.Width + x)] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            glyphs.push_back(std::move(glyph));
        }
    } catch (...) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyphs;
}

} // namespace content
