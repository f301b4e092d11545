// The default fonts read back from their files and checked against what the scenes need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/fonts/fonts.h"
#include "show/closing/credit_lines.h"
#include "show/main/word_table.h"

namespace {

struct Glyph {
    uint8_t Code;
    int Columns;
    std::vector<uint8_t> Pixels; // column-major
};

struct FontFile {
    size_t Size = 0;
    int Rows = 0;
    int GlyphCountByte = 0;
    std::vector<std::vector<int>> Palette; // 256 x 3
    std::vector<Glyph> Glyphs;
    bool RecordsInside = true;
};

// Reads a .fnt file the way the show's loader walks it, independently of the generator.
FontFile ReadFontFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    FontFile font;
    font.Size = bytes.size();
    if (bytes.size() < 1068) {
        font.RecordsInside = false;
        return font;
    }
    font.Rows = bytes[1] + 1;
    font.GlyphCountByte = bytes[3];
    for (int i = 0; i < 256; ++i)
        font.Palette.push_back({bytes[300 + 3 * i], bytes[301 + 3 * i], bytes[302 + 3 * i]});
    size_t p = 1068;
    for (int j = 1; j < font.GlyphCountByte; ++j) {
        if (p + 2 > bytes.size()) {
            font.RecordsInside = false;
            break;
        }
        Glyph glyph{bytes[p], bytes[p + 1] + 1, {}};
        const size_t size = size_t(glyph.Columns) * size_t(font.Rows);
        if (p + 2 + size > bytes.size()) {
            font.RecordsInside = false;
            break;
        }
        glyph.Pixels.assign(bytes.begin() + long(p + 2), bytes.begin() + long(p + 2 + size));
        font.Glyphs.push_back(glyph);
        p += 2 + size;
    }
    return font;
}

// The pen distance over Text: the last glyph of a code wins, a space adds 10 first.
int Width(const FontFile& font, const std::string& text) {
    int width = 0;
    for (char ch : text) {
        if (ch == ' ') width += 10;
        const Glyph* found = nullptr;
        for (const Glyph& glyph : font.Glyphs)
            if (glyph.Code == uint8_t(ch)) found = &glyph;
        if (found) width += found->Columns + 1;
    }
    return width;
}

int Brightness(const std::vector<int>& rgb) {
    return 3 * rgb[0] + 5 * rgb[1] + 2 * rgb[2];
}

class ContentFonts : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() /
               ("trox_content_fonts_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        content::WriteFonts(dir_);
        opening_ = ReadFontFile(dir_ / "font4.fnt");
        main_ = ReadFontFile(dir_ / "qim.fnt");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    static inline std::filesystem::path dir_;
    static inline FontFile opening_;
    static inline FontFile main_;
};

TEST_F(ContentFonts, FilesAreWellFormedWithTheGlyphSetAndTheRamp) {
    const std::string required = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                 "0123456789.,:-!'\" ";
    for (const FontFile* font : {&opening_, &main_}) {
        SCOPED_TRACE(font == &opening_ ? "font4.fnt" : "qim.fnt");
        EXPECT_LT(font->Size, 65536u);
        ASSERT_TRUE(font->RecordsInside);
        EXPECT_GE(font->GlyphCountByte, 1);
        EXPECT_LE(font->GlyphCountByte, 101);
        EXPECT_LE(font->Rows, 30);
        std::map<uint8_t, int> codes;
        for (const Glyph& glyph : font->Glyphs) {
            ++codes[glyph.Code];
            for (uint8_t v : glyph.Pixels)
                ASSERT_LE(v, 16) << "glyph " << glyph.Code;
        }
        for (char ch : required)
            EXPECT_EQ(codes[uint8_t(ch)], 1) << "glyph '" << ch << "'";
        // Every letter and digit has ink reaching the bright end of the ramp, and several
        // shades of it.
        for (const Glyph& glyph : font->Glyphs) {
            if (!std::isalnum(glyph.Code)) continue;
            std::map<uint8_t, int> shades;
            for (uint8_t v : glyph.Pixels)
                if (v) ++shades[v];
            EXPECT_GE(shades.size(), 6u) << "glyph " << glyph.Code;
            EXPECT_GE(shades.rbegin()->first, 12) << "glyph " << glyph.Code;
        }
        EXPECT_EQ(font->Palette[0], (std::vector<int>{0, 0, 0}));
        for (int i = 1; i <= 16; ++i) {
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(font->Palette[i][c], 63);
            EXPECT_GT(Brightness(font->Palette[i]), Brightness(font->Palette[i - 1]))
                << "entry " << i;
        }
    }
}

// The rows of a glyph that hold ink, from the first to the last.
int InkHeight(const FontFile& font, char code) {
    int top = font.Rows, bottom = -1;
    for (const Glyph& glyph : font.Glyphs)
        if (glyph.Code == uint8_t(code))
            for (size_t i = 0; i < glyph.Pixels.size(); ++i)
                if (glyph.Pixels[i]) {
                    const int row = int(i % size_t(font.Rows));
                    top = std::min(top, row), bottom = std::max(bottom, row);
                }
    return bottom - top + 1;
}

TEST_F(ContentFonts, FontsUseTheHeightTheirScenesAllow) {
    // Both fonts are drawn at most 30 rows tall; within that their capitals stand at least 18
    // pixels high, so that the titles and credits read at a glance (a size rule that shrank a
    // font to fit a text would show here).
    for (const FontFile* font : {&opening_, &main_}) {
        SCOPED_TRACE(font == &opening_ ? "font4.fnt" : "qim.fnt");
        EXPECT_LE(font->Rows, 30);
        for (char capital : {'H', 'E', 'T'})
            EXPECT_GE(InkHeight(*font, capital), 18) << capital;
        // Lower case with descenders still fits inside the rows.
        EXPECT_LE(InkHeight(*font, 'g'), font->Rows);
    }
}

TEST_F(ContentFonts, OpeningFontFitsItsPlacesOverTheLogo) {
    // "Production" is drawn unclipped at (105, 170): it must end above row 200 and fit in
    // the logo's free corner.
    EXPECT_LE(170 + opening_.Rows, 200);
    EXPECT_LE(Width(opening_, "Production"), 214);
    EXPECT_LE(145 + Width(opening_, "An"), 320);
}

TEST_F(ContentFonts, MainFontScrollsWithoutTrailsAndContinuesItsRamp) {
    for (const Glyph& glyph : main_.Glyphs)
        for (int col = 0; col < glyph.Columns; ++col)
            EXPECT_EQ(glyph.Pixels[size_t(col * main_.Rows + main_.Rows - 1)], 0)
                << "bottom row of glyph " << glyph.Code;
    for (int i = 17; i <= 32; ++i)
        EXPECT_GE(Brightness(main_.Palette[i]), Brightness(main_.Palette[i - 1])) << "entry " << i;
    EXPECT_GT(Brightness(main_.Palette[32]), Brightness(main_.Palette[16]));
}

TEST_F(ContentFonts, MainFontTextsFitTheirLines) {
    // The closing part's credit lines are centred on column 530 of the 640-wide screen, beside the
    // picture: each stays within about 210 pixels. The title page's lines are centred on the
    // whole screen.
    for (std::string_view line : CreditLines)
        EXPECT_LE(Width(main_, std::string(line)), 210) << line;
    for (std::string_view line : TitleLines)
        EXPECT_LE(Width(main_, std::string(line)), 600) << line;
    // Word table entries are drawn across the 320-wide page.
    for (std::string_view word : WordTable)
        EXPECT_LE(Width(main_, std::string(word)), 320) << word;
}

} // namespace
