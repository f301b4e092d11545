// Bitmap fonts: loading, the palette, measuring and drawing text, bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/byte_reader.h"
#include "assets/font.h"
#include "assets_fixtures.h"
#include "base/data_files.h"
#include "graphics/palette.h"

using fixtures::GlyphSpec;
using fixtures::MakeFont;
using fixtures::MakeGlyph;
using fixtures::RunErrorOf;

namespace {

// Loads from memory under the name test.fnt, which every error Detail from these loads begins
// with.
FontRecord Load(const std::vector<uint8_t>& file, uint8_t colorBase = 0) {
    FontRecord font;
    font.Name = "test.fnt";
    LoadFontFromMemory(font, file.data(), file.size(), colorBase);
    return font;
}

// Three glyphs of 4 rows: 'A' 3 columns wide (pixel = 10 * col + row + 1), 'B' 2 columns of
// colour 20, and 'A' again later, 1 column of colour 7 (the lookup takes this one).
std::vector<uint8_t> ThreeGlyphFont() {
    // In file order the records hold 12, 8, 20 and 4 pixels, which fixes the offsets checked in
    // the first test; 'C' has a lone 0 at column 2, row 1 among pixels of 5.
    return MakeFont(3, {MakeGlyph('A', 2, 3, [](int c, int r) { return 10 * c + r + 1; }),
                        MakeGlyph('B', 1, 3, [](int, int) { return 20; }),
                        MakeGlyph('C', 4, 3, [](int c, int r) { return c == 2 && r == 1 ? 0 : 5; }),
                        MakeGlyph('A', 0, 3, [](int, int) { return 7; })});
}

// Only the first PageBytes bytes get Fill; the rest of the block stays zero, which lets a test see
// writes past the page.
struct Page {
    SurfaceBlock Block{};
    Surface S{Block.data()};
    explicit Page(uint8_t fill = 0) { std::fill_n(Block.begin(), PageBytes, fill); }
};

} // namespace

TEST(LoadFont, FillsTheRecordFromTheFile) {
    const std::vector<uint8_t> file = ThreeGlyphFont();
    // ReadPos is shared reader state, reset so the final check sees only this load: the file is
    // 1068 + 52 = 1120 bytes, so the counter ends at 96.
    ReadPos = 0;
    const FontRecord font = Load(file, 64);
    EXPECT_EQ(font.FileSize, static_cast<int32_t>(file.size()));
    EXPECT_EQ(font.Data, file);
    EXPECT_EQ(font.LastRow, 3);
    // GlyphCount is the file's byte 3, one more than the four glyph records.
    EXPECT_EQ(font.GlyphCount, 5);
    EXPECT_EQ(font.ColorBase, 64);
    EXPECT_EQ(font.Palette[0], (std::array<uint8_t, 3>{0, 0, 63}));
    // Palette entry 33 is (33 % 64, 66 % 64, 63 - 33) = (33, 2, 30).
    EXPECT_EQ(font.Palette[33], (std::array<uint8_t, 3>{33, 2, 30}));
    const uint8_t codes[] = {'A', 'B', 'C', 'A'};
    // Records start after the 1068-byte header, each with a code byte and a last-column byte
    // before its pixels, so offsets point at pixels: 1070, then 1070 + 12 + 2 = 1084, 1084 + 8 + 2
    // = 1094 and 1094 + 20 + 2 = 1116.
    const uint32_t offsets[] = {1070, 1070 + 12 + 2, 1084 + 8 + 2, 1094 + 20 + 2};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(font.CharCodes[j], codes[j]) << j;
        EXPECT_EQ(font.GlyphOffsets[j], offsets[j]) << j;
    }
    // The first 'A' (3 columns of 4 rows, 10 c + r + 1) again row by row at its own offset,
    // and each code finds its last glyph.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(font.RowData[1070 + 3 * r + c], 10 * c + r + 1) << c << "," << r;
    // Glyph 3 is the later 'A', so a repeated code maps to its last record; a code with no record
    // maps to -1.
    EXPECT_EQ(font.GlyphOfCode['A'], 3);
    EXPECT_EQ(font.GlyphOfCode['C'], 2);
    EXPECT_EQ(font.GlyphOfCode['D'], -1);
    // The file went through the byte reader: the counter stands after its last byte.
    EXPECT_EQ(ReadPos, file.size() % 1024);
}

TEST(TextWidth, AddsTenPerSpaceAndLastColumnPlusTwoPerGlyph) {
    const FontRecord none = Load(MakeFont(5, {}));
    const FontRecord font = Load(MakeFont(1, {MakeGlyph('i', 4, 1, [](int, int) { return 1; }),
                                              MakeGlyph(' ', 2, 1, [](int, int) { return 1; }),
                                              MakeGlyph('i', 0, 1, [](int, int) { return 1; }),
                                              MakeGlyph('w', 9, 1, [](int, int) { return 1; })}));
    struct Case {
        const FontRecord* Font;
        const char* Text;
        int Width;
    };
    // Unknown codes add nothing, spaces add 10 with or without a space glyph plus that glyph's
    // width, and glyphs add LastColumn + 2, the later 'i' counting; 'w w' is 11 + (10 + 4) + 11 =
    // 36.
    const Case cases[] = {
        {&font, "", 0},   {&font, "xyz", 0},  {&none, "  ", 20},
        {&none, "ab", 0}, {&font, "i", 2},    {&font, "w", 11},
        {&font, " ", 14}, {&font, "w w", 36}, {&font, "xwx", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWidth(c.Text, *c.Font), c.Width) << c.Text;
    // 16-bit: 255 glyphs of width 257 wrap.
    const FontRecord wide = Load(MakeFont(0, {MakeGlyph('M', 255, 0, [](int, int) { return 1; })}));
    // 255 * 257 = 65535, which the 16-bit result wraps to -1.
    EXPECT_EQ(TextWidth(std::string(255, 'M'), wide), static_cast<int16_t>(255 * 257));
}

TEST(DrawText, DrawsColumnsWithTheLaterGlyphBaseAndTransparent) {
    const FontRecord font = Load(ThreeGlyphFont(), 239);
    Page page(0x99);
    DrawText(10, 20, "BA C", font, page.S, false, 5);
    // 'B' (2 columns of 20 -> 3) at x 10..11, pen to 13; 'A' (the later glyph: 1 column of 7 ->
    // 246) at x 13, pen to 15; the space moves it to 25; 'C' at 25..29: colour 5 is
    // transparent, its pixel 0 at column 2, row 1 is drawn as 239.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(GetPixel(10, 20 + row, page.S), 3);
        EXPECT_EQ(GetPixel(11, 20 + row, page.S), 3);
        // Column 12 is the gap left by an advance of LastColumn + 2, one more than the glyph's
        // width.
        EXPECT_EQ(GetPixel(12, 20 + row, page.S), 0x99);
        EXPECT_EQ(GetPixel(13, 20 + row, page.S), 246);
        for (int x = 14; x < 32; ++x)
            EXPECT_EQ(GetPixel(x, 20 + row, page.S), x == 27 && row == 1 ? 239 : 0x99) << x;
    }
    // LastRow 3 gives four rows, so row 24 stays untouched.
    EXPECT_EQ(GetPixel(10, 24, page.S), 0x99);

    // Pixel 0 with Transparent 255 and ColorBase 64 is colour 64.
    const FontRecord zero =
        Load(MakeFont(0, {MakeGlyph('o', 0, 0, [](int, int) { return 0; })}), 64);
    // Transparency compares the raw pixel, so 0 is drawn and only then offset by the base: 0 + 64
    // = 64.
    DrawText(0, 0, "o", zero, page.S, true, 255);
    EXPECT_EQ(GetPixel(0, 0, page.S), 64);
}

TEST(DrawText, ClippingSkipsWholeColumnsAndSingleRowsAtEachEdge) {
    // One glyph 'g', 6 x 10, pixel = 10 * col + row + 1; pen advance 7.
    const FontRecord font =
        Load(MakeFont(9, {MakeGlyph('g', 5, 9, [](int c, int r) { return 10 * c + r + 1; })}));
    struct Case {
        int16_t X, Y;
    };
    // Each position puts the text over one edge or corner: at (-3, 50) the first glyph's columns
    // 0..2 fall left of the page, and at (317, 196) only its columns 0..2 and rows 0..3 remain,
    // with the second glyph entirely off the page.
    const Case cases[] = {{-3, 50}, {316, 50}, {100, 195}, {100, -4}, {-3, -4}, {317, 196}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        Page page(0x99);
        DrawText(c.X, c.Y, "gg", font, page.S, true, 255);
        SurfaceBlock expected{};
        std::fill_n(expected.begin(), PageBytes, 0x99);
        for (int g = 0; g < 2; ++g)
            for (int col = 0; col < 6; ++col)
                for (int row = 0; row < 10; ++row) {
                    const int x = c.X + 7 * g + col, y = c.Y + row;
                    // Expected pixels are clipped one by one; skipping whole columns and rows must
                    // give an identical result.
                    if (x >= 0 && x < 320 && y >= 0 && y < 200)
                        expected[y * 320 + x] = static_cast<uint8_t>(10 * col + row + 1);
                }
        EXPECT_EQ(page.Block, expected);
    }
}

TEST(DrawText, WithoutClippingWritesLinearlyAndNeverPastTheSurface) {
    const FontRecord font =
        Load(MakeFont(9, {MakeGlyph('g', 5, 9, [](int c, int r) { return 10 * c + r + 1; })}));
    Page page;
    // Column 318 + 2 wraps to column 0 of the next row, as the linear offset does.
    DrawText(318, 10, "g", font, page.S, false, 255);
    // Glyph column 1, row 0 is 10 * 1 + 0 + 1 = 11; column 2 lands at offset 10 * 320 + 320, which
    // is (0, 11), holding 21.
    EXPECT_EQ(GetPixel(319, 10, page.S), 11);
    EXPECT_EQ(GetPixel(0, 11, page.S), 21);
    // Text far outside the page writes only what falls on 16-bit offsets below 64000.
    const int16_t positions[][2] = {{-32768, -32768}, {32767, 32767}, {0, 199}, {-5, -1},
                                    {310, 195},       {0, 204},       {-320, 0}};
    // Both modes draw 255 glyphs at each extreme position onto the same page, so any stray write
    // would show in the zero bytes past it.
    for (const auto& p : positions) {
        DrawText(p[0], p[1], std::string(255, 'g'), font, page.S, false, 255);
        DrawText(p[0], p[1], std::string(255, 'g'), font, page.S, true, 255);
    }
    // ASSERT stops at the first stray byte instead of reporting every one.
    for (size_t i = PageBytes; i < SegmentBytes; ++i)
        ASSERT_EQ(page.Block[i], 0) << i;
}

TEST(DrawText, AFontWithoutGlyphsDrawsNothing) {
    const FontRecord none = Load(MakeFont(3, {}));
    Page page(0x42);
    // A glyph-less font has no space glyph either, yet its spaces still move the pen; nothing is
    // drawn in either mode.
    DrawText(0, 0, "Hello world", none, page.S, false, 255);
    DrawText(0, 0, "Hello world", none, page.S, true, 255);
    const Page untouched(0x42);
    EXPECT_EQ(page.Block, untouched.Block);
}

TEST(FreeFont, ReleasesTheDataAndLeavesNoGlyphs) {
    FontRecord font = Load(ThreeGlyphFont());
    FreeFont(font);
    EXPECT_TRUE(font.Data.empty());
    Page page(0x42);
    // After FreeFont the lookups find no glyph, so drawing leaves the page as it was and measuring
    // gives 0.
    DrawText(0, 0, "ABC", font, page.S, false, 255);
    const Page untouched(0x42);
    EXPECT_EQ(page.Block, untouched.Block);
    EXPECT_EQ(TextWidth("ABC", font), 0);
}

TEST(SetFontPalette, ScalesRoundsAndWrapsFromTheColourBase) {
    const FontRecord font = Load(ThreeGlyphFont(), 250);
    Dac.fill(Rgb6{1, 1, 1});
    // A negative last entry sets nothing.
    SetFontPalette(font, -1, 1.0);
    for (const Rgb6& c : Dac)
        ASSERT_EQ(c, (Rgb6{1, 1, 1}));

    // Entries 0..16 are set from base 250 onward and wrap: Dac 250..255 and 0..10, 17 in all, each
    // scaled to 0.
    SetFontPalette(font, 16, 0.0);
    for (int i = 0; i < 256; ++i) {
        const bool set = i >= 250 || i <= 10;
        EXPECT_EQ(Dac[i], (set ? Rgb6{} : Rgb6{1, 1, 1})) << i;
    }

    // Entry i is (i % 64, 2i % 64, 63 - i % 64); with Factor 0.5, 5 * 0.5 = 2.5 rounds to 3.
    SetFontPalette(font, 7, 0.5);
    // Entry 0 is (0, 0, 63); its blue halves to 31.5, rounded up to 32.
    EXPECT_EQ(Dac[250], (Rgb6{0, 0, 32}));
    EXPECT_EQ(Dac[255], (Rgb6{3, 5, 29}));
    // Dac 1 is entry 7: (7, 14, 56) halved, with 3.5 rounding to 4.
    EXPECT_EQ(Dac[1], (Rgb6{4, 7, 28}));
    SetFontPalette(font, 1000, 1.0); // only the 256 entries there are
    // Dac 249 is entry 255, (63, 62, 0), reached by wrapping from 250.
    EXPECT_EQ(Dac[249], (Rgb6{63, 62, 0}));
}

TEST(LoadFont, BadFilesEndTheShowNamingTheFile) {
    std::vector<uint8_t> tooBig = MakeFont(0, {MakeGlyph('a', 0, 0, [](int, int) { return 1; })});
    // Zero padding to exactly 65536 bytes, the smallest size rejected as too large.
    tooBig.resize(65536);
    std::vector<uint8_t> countZero = MakeFont(0, {});
    countZero[3] = 0;
    std::vector<uint8_t> count102 = MakeFont(0, {});
    count102[3] = 102;
    std::vector<uint8_t> cutGlyph = ThreeGlyphFont();
    // Dropping the last byte leaves the fourth record one pixel short.
    cutGlyph.pop_back();
    std::vector<uint8_t> missingRecord = ThreeGlyphFont();
    // A count of 6 announces five records where the file has four.
    missingRecord[3] = 6;
    std::vector<uint8_t> halfRecord = ThreeGlyphFont();
    halfRecord[3] = 6;
    // A single byte after the fourth record is too little to start a fifth, whose code and last
    // column take two.
    halfRecord.push_back('Z');
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Detail;
    };
    const Case cases[] = {
        {"empty", {}, "file is shorter than a header and a palette (0 of 1068 bytes)"},
        {"1067 bytes", std::vector<uint8_t>(1067, 0),
         "file is shorter than a header and a palette (1067 of 1068 bytes)"},
        {"64 KiB", tooBig, "file is 64 KiB or larger (65536 bytes)"},
        {"glyph count 0", countZero, "glyph count 0 is outside 1..101"},
        {"glyph count 102", count102, "glyph count 102 is outside 1..101"},
        {"last glyph cut short", cutGlyph, "glyph record 4 runs past the end"},
        {"a record missing", missingRecord, "glyph record 5 starts past the end"},
        {"a record of one byte", halfRecord, "glyph record 5 starts past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each bad file must end the load with code 100 from LoadFont instead of returning.
        const RunError error = RunErrorOf([&] { Load(c.File); });
        EXPECT_EQ(error.Code, 100);
        EXPECT_EQ(error.Where, "LoadFont");
        EXPECT_EQ(error.Detail, std::string("test.fnt: ") + c.Detail) << error.Detail;
    }
    // The largest font that is taken: 100 glyphs, GlyphCount 101.
    std::vector<GlyphSpec> hundred;
    for (int j = 0; j < 100; ++j)
        hundred.push_back(MakeGlyph(static_cast<uint8_t>(j), 1, 1, [](int, int) { return 1; }));
    // 100 glyph records give count 101, the top of the accepted 1..101.
    EXPECT_EQ(Load(MakeFont(1, hundred)).GlyphCount, 101);
}

TEST(LoadFont, ReadsByNameFromTheDataDirectory) {
    // DataDirectory is global; it is saved here and restored at the end, which the EXPECT checks
    // cannot skip since they do not return.
    const std::filesystem::path saved = DataDirectory;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trox_font_by_name";
    std::filesystem::create_directories(dir);
    DataDirectory = dir;
    const std::vector<uint8_t> file = ThreeGlyphFont();
    {
        std::ofstream out(dir / "qim.fnt", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    FontRecord font;
    font.Name = "qim.fnt";
    LoadFont(font, 3);
    EXPECT_EQ(font.Data, file);
    FontRecord missing;
    missing.Name = "font4.fnt";
    const RunError error = RunErrorOf([&] { LoadFont(missing, 0); });
    // A missing file ends with code 2 rather than the 100 of a bad file.
    EXPECT_EQ(error.Code, 2);
    EXPECT_EQ(error.Where, "LoadFont");
    EXPECT_EQ(error.Detail, "font4.fnt: file not found");
    DataDirectory = saved;
    std::filesystem::remove_all(dir);
}
