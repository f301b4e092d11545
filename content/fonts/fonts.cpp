// The default bitmap fonts: glyphs of free Debian typefaces rasterised by FreeType, shaded along
// each font's ramp.
#include "content/fonts/fonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/fonts/fnt_file.h"
#include "content/fonts/glyph_raster.h"
#include "platform/capture/png_file.h"
#include "show/closing/credit_lines.h"
#include "show/main/word_table.h"

namespace content {
namespace {

// Letters, digits, the punctuation the show's texts use, and the space.
const std::string GlyphSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                             ".,:-!'\"?&/()+ ";

using Rgb6 = std::array<uint8_t, 3>;
struct RampStop {
    double At; // 0..1 along the ramp
    Rgb6 Colour;
};

// Colour at T (0..1) of a ramp given by stops in increasing order of At.
Rgb6 RampColour(const std::vector<RampStop>& stops, double t) {
    if (t <= stops.front().At) return stops.front().Colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].At) {
            const double f = (t - stops[i - 1].At) / (stops[i].At - stops[i - 1].At);
            Rgb6 colour{};
            for (size_t c = 0; c < 3; ++c)
                colour[c] = static_cast<uint8_t>(std::lround(
                    stops[i - 1].Colour[c] + f * (stops[i].Colour[c] - stops[i - 1].Colour[c])));
            return colour;
        }
    }
    return stops.back().Colour;
}

// How one font is made: which typeface (a file of a Debian package), how squeezed, how tall at
// most, which texts must fit in which width, the palette ramp and the vertical shading of the
// letters.
struct FontRecipe {
    const char* FileName;
    const char* Typeface; // the outline font file
    const char* Package;  // the Debian package that installs it
    double XScale;
    int MaxRows;         // total rows of every glyph, blank bottom row included
    bool BlankBottomRow; // keep the last row of every glyph at 0
    std::vector<std::pair<std::string, int>> WidthLimits; // text, widest allowed
    std::vector<RampStop> Ramp;                           // palette entries 1..RampEntries
    int RampEntries;
    // Brightness factor (0..1) of a letter pixel at T, 0 at the cap top, 1 on the baseline
    // (below 0 on ascenders, above 1 on descenders).
    std::function<double(double)> Shade;
};

// Glyph pixel value (0 background, 1..16 the ramp) from coverage and shading.
uint8_t ShadePixel(uint8_t coverage, double shade) {
    if (coverage < 48) return 0;
    const double ink = std::pow(coverage / 255.0, 0.7) * std::clamp(shade, 0.0, 1.0);
    return static_cast<uint8_t>(std::clamp(1L + std::lround(15.0 * ink), 1L, 16L));
}

// Lays the rasterised glyphs out on a common baseline and shades them.
BitmapFont AssembleFont(const FontRecipe& recipe, const std::vector<CoverageGlyph>& glyphs) {
    int ascent = 0;
    int descent = 0;
    int capTop = 0;
    for (const CoverageGlyph& glyph : glyphs) {
        if (glyph.Width == 0) continue;
        ascent = std::max(ascent, glyph.Top);
        descent = std::max(descent, glyph.Height - glyph.Top);
        if (glyph.Code == 'H') capTop = glyph.Top;
    }
    BitmapFont font;
    font.Rows = ascent + descent + (recipe.BlankBottomRow ? 1 : 0);
    const double capRow = ascent - capTop;
    for (const CoverageGlyph& source : glyphs) {
        FontGlyph glyph;
        glyph.Code = static_cast<uint8_t>(source.Code);
        glyph.Columns = std::max(1, source.Width);
        glyph.Pixels.assign(static_cast<size_t>(glyph.Columns * font.Rows), 0);
        for (int col = 0; col < source.Width; ++col)
            for (int row = 0; row < ascent + descent; ++row) {
                const double t = (row + 0.5 - capRow) / capTop;
                glyph.Pixels[static_cast<size_t>(col * font.Rows + row)] =
                    ShadePixel(source.At(col, row - (ascent - source.Top)), recipe.Shade(t));
            }
        font.Glyphs.push_back(std::move(glyph));
    }
    for (int i = 1; i <= recipe.RampEntries; ++i)
        font.Palette[static_cast<size_t>(i)] =
            RampColour(recipe.Ramp, (i - 1) / double(recipe.RampEntries - 1));
    return font;
}

bool FitsRecipe(const FontRecipe& recipe, const BitmapFont& font) {
    if (font.Rows > recipe.MaxRows) return false;
    for (const auto& [text, width] : recipe.WidthLimits)
        if (MeasureText(font, text) > width) return false;
    return true;
}

// The largest pixel size whose font meets every limit of the recipe.
BitmapFont MakeFont(const FontRecipe& recipe) {
    if (!std::filesystem::is_regular_file(recipe.Typeface))
        throw std::runtime_error(std::string("the typeface of ") + recipe.FileName + ", " +
                                 recipe.Typeface + ", is missing: install the Debian package " +
                                 recipe.Package + " (scripts/install-deps.sh play)");
    for (int size = 48; size >= 8; --size) {
        BitmapFont font =
            AssembleFont(recipe, RasteriseGlyphs(recipe.Typeface, size, recipe.XScale, GlyphSet));
        if (FitsRecipe(recipe, font)) return font;
    }
    throw std::runtime_error(std::string("no size of ") + recipe.FileName + " fits");
}

// font4.fnt: the opening's "An" and "Production" over the logo, in gold; a classic bold roman
// (URW's Palatino), whose calligraphic strokes set the title's words apart from the logo's heavy
// letters.
FontRecipe OpeningFontRecipe() {
    return {"font4.fnt",
            "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf",
            "fonts-urw-base35",
            1.0,
            30,
            false,
            {{"Production", 206}, {"An", 60}},
            {{0.0, {8, 3, 1}}, {0.35, {34, 17, 4}}, {0.7, {58, 42, 14}}, {1.0, {63, 61, 42}}},
            16,
            [](double t) { return 1.0 - 0.45 * std::clamp(t, 0.0, 1.2); }};
}

// The show's own texts in the main font: the credit lines beside the closing picture (centred on
// column 530 of the 640-wide screen, so about 210 pixels each), the title page's lines across
// that screen, and the main part's words across the 320-wide page.
std::vector<std::pair<std::string, int>> MainFontWidthLimits() {
    std::vector<std::pair<std::string, int>> limits;
    for (std::string_view line : CreditLines)
        if (!line.empty()) limits.emplace_back(line, 210);
    for (std::string_view line : TitleLines)
        limits.emplace_back(line, 600);
    for (std::string_view word : WordTable)
        limits.emplace_back(word, 320);
    return limits;
}

// qim.fnt: the main part's words and the closing credits, in chrome; a geometric sans of the
// eighties' chrome lettering (URW's Avant Garde Gothic), squeezed a little so that the credit
// lines keep their width at a taller size; 16 shades of steel blue to near white, continued by
// entries 17..32 through a warm white to white.
FontRecipe MainFontRecipe() {
    return {"qim.fnt",
            "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf",
            "fonts-urw-base35",
            0.86,
            30,
            true,
            MainFontWidthLimits(),
            {{0.0, {3, 4, 16}},
             {0.18, {8, 14, 36}},
             {0.36, {22, 36, 56}},
             {0.48, {50, 57, 63}},
             {0.75, {63, 62, 54}},
             {1.0, {63, 63, 63}}},
            32,
            [](double t) {
                // Chrome: a sky that brightens down to a glaring edge just above mid height,
                // a dark horizon line under it, then the ground, bright again at the horizon and
                // dimming to the baseline; ascenders and descenders carry the sky's and the
                // ground's ends.
                if (t < 0.0) return 0.5;
                if (t < 0.5) return 0.5 + t;
                if (t < 0.6) return 0.3;
                if (t < 1.0) return 0.95 - 0.6 * (t - 0.6);
                return 0.7;
            }};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Draws Text at (X, Y) of an 8-bit canvas the way the show draws it (0 transparent).
void DrawCanvasText(std::vector<uint8_t>& canvas, int width, int height, int x, int y,
                    const std::string& text, const BitmapFont& font) {
    for (char ch : text) {
        if (ch == ' ') x += 10;
        const FontGlyph* glyph = FindGlyph(font, static_cast<uint8_t>(ch));
        if (!glyph) continue;
        for (int col = 0; col < glyph->Columns; ++col)
            for (int row = 0; row < font.Rows; ++row) {
                const uint8_t v = glyph->Pixels[static_cast<size_t>(col * font.Rows + row)];
                const int px = x + col;
                const int py = y + row;
                if (v != 0 && px >= 0 && py >= 0 && px < width && py < height)
                    canvas[static_cast<size_t>(py * width + px)] = v;
            }
        x += glyph->Columns + 1;
    }
}

// Every glyph of Font in rows, then sample texts, through its palette, magnified twice.
void WritePreview(const std::filesystem::path& path, const BitmapFont& font,
                  const std::vector<std::string>& samples) {
    const int width = 400;
    std::vector<std::pair<int, int>> places;
    int x = 4;
    int y = 4;
    for (const FontGlyph& glyph : font.Glyphs) {
        if (x + glyph.Columns + 4 > width) {
            x = 4;
            y += font.Rows + 4;
        }
        places.emplace_back(x, y);
        x += glyph.Columns + 4;
    }
    y += font.Rows + 12;
    const int height = y + static_cast<int>(samples.size()) * (font.Rows + 6) + 4;
    std::vector<uint8_t> canvas(static_cast<size_t>(width * height), 0);
    std::vector<uint8_t> boxes(canvas.size(), 0);
    for (size_t i = 0; i < font.Glyphs.size(); ++i) {
        const auto [gx, gy] = places[i];
        for (int col = 0; col < font.Glyphs[i].Columns; ++col)
            for (int row = 0; row < font.Rows; ++row)
                boxes[static_cast<size_t>((gy + row) * width + gx + col)] = 1;
        DrawCanvasText(canvas, width, height, gx, gy, std::string(1, char(font.Glyphs[i].Code)),
                       font);
    }
    for (const std::string& sample : samples) {
        DrawCanvasText(canvas, width, height, 4, y, sample, font);
        y += font.Rows + 6;
    }
    RgbImage image;
    image.Width = 2 * width;
    image.Height = 2 * height;
    image.Pixels.resize(static_cast<size_t>(image.Width * image.Height * 3));
    for (int py = 0; py < image.Height; ++py)
        for (int px = 0; px < image.Width; ++px) {
            const size_t source = static_cast<size_t>((py / 2) * width + px / 2);
            const Rgb6& colour = font.Palette[canvas[source]];
            for (size_t c = 0; c < 3; ++c) {
                int value = colour[c] * 255 / 63;
                if (canvas[source] == 0 && boxes[source]) value = 28; // the glyph's box
                image.Pixels[static_cast<size_t>((py * image.Width + px) * 3) + c] =
                    static_cast<uint8_t>(value);
            }
        }
    if (!WritePng(path, image)) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

BitmapFont MakeBitmapFont(std::string_view fileName) {
    for (const FontRecipe& recipe : {OpeningFontRecipe(), MainFontRecipe()})
        if (fileName == recipe.FileName) return MakeFont(recipe);
    throw std::out_of_range("no font " + std::string(fileName));
}

void WriteFonts(const std::filesystem::path& dir) {
    for (const FontRecipe& recipe : {OpeningFontRecipe(), MainFontRecipe()})
        WriteFile(dir / recipe.FileName, EncodeFont(MakeFont(recipe)));
}

void WriteFontPreviews(const std::filesystem::path& dir) {
    WritePreview(dir / "font4.png", MakeFont(OpeningFontRecipe()), {"An", "Production"});
    WritePreview(
        dir / "qim.png", MakeFont(MainFontRecipe()),
        {"\"TROX\"", "SEE YOU AT", "New World Order", "GREETS: Code: 1996", "All Rights Reserved"});
}

} // namespace content
