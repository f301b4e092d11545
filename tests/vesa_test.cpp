// The 640 x 480 screen: bank window, pixels, text in both orders, pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "assets/reference/reference_assets.h"
#include "assets/vesa_picture.h"
#include "assets/vesa_text.h"
#include "assets_fixtures.h"
#include "base/data_files.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/vesa.h"

using fixtures::EncodePixels;
using fixtures::EncodeRuns;
using fixtures::MakeFont;
using fixtures::MakeGlyph;
using fixtures::MakePcx;
using fixtures::RunErrorOf;

namespace {

// Every test starts from a fresh 640 x 480 mode with a 64 KB window at bank 0.
class Vesa : public ::testing::Test {
  protected:
    void SetUp() override {
        VesaGranularityKb = 64;
        CurrentBank = 0;
        InitVesa();
        VesaWindowMoves = 0;
    }
    void TearDown() override { VesaGranularityKb = 64; }
};

FontRecord LoadTestFont(const std::vector<uint8_t>& file, uint8_t colorBase) {
    FontRecord font;
    font.Name = "test.fnt";
    LoadFontFromMemory(font, file.data(), file.size(), colorBase);
    return font;
}

// 'g': 6 x 10, pixel = 10 * col + row (row 0 of column 0 is 0); 'h': 3 x 10; ' ' has no glyph.
FontRecord TestFont(uint8_t colorBase = 0) {
    return LoadTestFont(
        MakeFont(9, {MakeGlyph('g', 5, 9, [](int c, int r) { return 10 * c + r; }),
                     MakeGlyph('h', 2, 9, [](int c, int r) { return 100 + c * r; })}),
        colorBase);
}

} // namespace

TEST_F(Vesa, PutPixelAddressesLinearlyThroughTheBankWindow) {
    VesaPutPixel(639, 102, 7); // address 65919: bank 1, offset 383
    EXPECT_EQ(CurrentBank, 1);
    EXPECT_EQ(VesaWindowPosition, 1);
    EXPECT_EQ(VesaWindowMoves, 1u);
    EXPECT_EQ(VesaMemory[65919], 7);
    VesaPutPixel(0, 103, 8); // same bank: no window move
    EXPECT_EQ(VesaWindowMoves, 1u);
    EXPECT_EQ(VesaMemory[65920], 8);
    VesaPutPixel(255, 102, 9); // address 65535: bank 0, offset 65535
    EXPECT_EQ(CurrentBank, 0);
    EXPECT_EQ(VesaWindowMoves, 2u);
    EXPECT_EQ(VesaMemory[65535], 9);
    VesaPutPixel(639, 479, 10); // the last pixel, bank 4
    EXPECT_EQ(VesaMemory[307199], 10);
    EXPECT_EQ(CurrentBank, 4);
    // Off the screen: nothing written, the window stays.
    const auto before = VesaMemory;
    const int32_t outside[][2] = {{-1, 0}, {0, 480}, {640, 479}, {0, -1}, {-2147483647, 3}};
    for (const auto& p : outside)
        VesaPutPixel(p[0], p[1], 1);
    VesaPutPixel(640, 0, 11); // past the row end: column 0 of the next row
    EXPECT_EQ(VesaMemory[640], 11);
    VesaMemory[640] = 0;
    EXPECT_EQ(VesaMemory, before);
}

TEST_F(Vesa, GranularityGivesTheWindowPositionOfABank) {
    struct Case {
        uint16_t Kb;
        uint8_t Shift;
        uint16_t PositionOfBank1, PositionOfBank4;
    };
    const Case cases[] = {
        {64, 16, 1, 4}, {32, 15, 2, 8}, {16, 14, 4, 16}, {8, 13, 8, 32}, {4, 12, 16, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kb);
        VesaGranularityKb = c.Kb;
        GranularityShift = 0;
        InitVesa();
        EXPECT_EQ(CurrentVideoMode, VideoMode::Vesa640x480);
        EXPECT_EQ(GetVesaGranularity(), c.Kb);
        EXPECT_EQ(GranularityShift, c.Shift);
        VesaPutPixel(639, 102, 21);
        EXPECT_EQ(VesaWindowPosition, c.PositionOfBank1);
        VesaPutPixel(639, 479, 22);
        EXPECT_EQ(VesaWindowPosition, c.PositionOfBank4);
        VesaPutPixel(255, 102, 23);
        EXPECT_EQ(VesaWindowPosition, 0);
        EXPECT_EQ(VesaMemory[65919], 21);
        EXPECT_EQ(VesaMemory[307199], 22);
        EXPECT_EQ(VesaMemory[65535], 23);
    }
    // Any other granularity leaves the shift as it was.
    for (const uint16_t kb : {0, 1, 2, 128}) {
        VesaGranularityKb = kb;
        GranularityShift = 13;
        InitVesa();
        EXPECT_EQ(GranularityShift, 13) << kb;
    }
}

TEST_F(Vesa, InitClearsTheScreenButKeepsTheCurrentBank) {
    VesaPutPixel(0, 300, 5); // bank 2
    InitVesa();
    EXPECT_EQ(CurrentBank, 2);
    EXPECT_EQ(VesaMemory[300 * 640], 0);
    // The mode set put the window back at 0; a first write into bank 0 moves it (no-op) and a
    // write into bank 2 must move it again.
    VesaPutPixel(0, 0, 1);
    VesaPutPixel(0, 300, 6);
    EXPECT_EQ(VesaMemory[0], 1);
    EXPECT_EQ(VesaMemory[300 * 640], 6);
    // A first write into the bank CurrentBank still names moves no window, and the pixel
    // lands at its address all the same.
    InitVesa();
    VesaWindowMoves = 0;
    VesaPutPixel(0, 300, 7);
    EXPECT_EQ(VesaWindowMoves, 0u);
    EXPECT_EQ(VesaMemory[300 * 640], 7);
}

TEST_F(Vesa, TextAdvancesAndColoursLikeTheSurfaceText) {
    const FontRecord font = TestFont(200);
    VesaDrawText(100, 50, "g h", font, false);
    // 'g' at x 100..105, pen to 107; the space moves it to 117; 'h' at 117..119.
    EXPECT_EQ(VesaMemory[50 * 640 + 100], 200); // pixel 0 is drawn, in ColorBase
    EXPECT_EQ(VesaMemory[59 * 640 + 105], static_cast<uint8_t>(200 + 59));
    EXPECT_EQ(VesaMemory[50 * 640 + 106], 0);
    EXPECT_EQ(VesaMemory[50 * 640 + 116], 0);
    EXPECT_EQ(VesaMemory[52 * 640 + 119], static_cast<uint8_t>(200 + 100 + 4));
    EXPECT_EQ(VesaMemory[52 * 640 + 120], 0);
}

TEST_F(Vesa, BothTextOrdersDrawTheSamePixels) {
    const FontRecord font = TestFont(17);
    struct Case {
        int16_t X, Y;
        bool Clip;
    };
    const Case cases[] = {{250, 98, false},  {250, 98, true}, {-8, 200, true},   {630, 475, true},
                          {600, 470, false}, {-20, -5, true}, {100, -20, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y << (c.Clip ? " clipped" : ""));
        InitVesa();
        VesaDrawText(c.X, c.Y, "gh ghg", font, c.Clip);
        const auto columns = VesaMemory;
        InitVesa();
        VesaDrawTextRows(c.X, c.Y, "gh ghg", font, c.Clip);
        EXPECT_EQ(VesaMemory, columns);
    }
}

TEST_F(Vesa, ClippingSkipsColumnsAndRowsOffTheScreen) {
    const FontRecord font = TestFont();
    VesaDrawText(-3, 475, "g", font, true);
    // Columns 3..5 at x 0..2; rows 0..4 at y 475..479; nothing wraps to other rows.
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 10; ++row) {
            const int x = -3 + col, y = 475 + row;
            if (x >= 0 && y < 480) {
                EXPECT_EQ(VesaMemory[y * 640 + x], 10 * col + row) << col << "," << row;
            }
        }
    EXPECT_EQ(VesaMemory[474 * 640 + 639], 0); // unclipped, column -1 would land here
    InitVesa();
    VesaDrawTextRows(-3, 475, "g", font, true);
    EXPECT_EQ(VesaMemory[474 * 640 + 639], 0);
    EXPECT_EQ(VesaMemory[479 * 640 + 2], 54);
}

TEST_F(Vesa, RowOrderMovesTheWindowAtMostOncePerRow) {
    // At (252, 100) the glyph's rows 0 and 1 lie in bank 0, row 2 crosses into bank 1 at
    // x 256 and rows 3 to 9 lie in bank 1.
    const FontRecord font = TestFont();
    CurrentBank = 0;
    VesaWindowMoves = 0;
    VesaDrawTextRows(252, 100, "g", font, false);
    EXPECT_EQ(VesaWindowMoves, 1u);
    CurrentBank = 0;
    VesaWindowPosition = 0;
    VesaWindowMoves = 0;
    VesaDrawText(252, 100, "g", font, false);
    EXPECT_GT(VesaWindowMoves, 6u); // column by column it goes back and forth
}

TEST_F(Vesa, RowOrderTextMatchesThePixelByPixelVersion) {
    // Random fonts, texts, positions (on the screen, across its edges and its banks, far off
    // it), both clip settings, every granularity and any bank the window was left at: the
    // same display memory, window and count of window moves as pixel by pixel.
    std::mt19937 random{4711};
    const auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 300; ++i) {
        const auto lastRow = static_cast<uint8_t>(uniform(0, 40));
        std::vector<fixtures::GlyphSpec> glyphs;
        for (char code = 'a'; code <= 'e'; ++code) {
            const int salt = uniform(0, 255);
            glyphs.push_back(MakeGlyph(
                static_cast<uint8_t>(code),
                static_cast<uint8_t>(uniform(0, i % 10 == 0 ? 255 : 40)), lastRow,
                [salt](int c, int r) { return static_cast<uint8_t>(salt + 7 * c + 13 * r); }));
        }
        const FontRecord font =
            LoadTestFont(MakeFont(lastRow, glyphs), static_cast<uint8_t>(uniform(0, 255)));
        std::string text(static_cast<size_t>(uniform(0, 12)), ' ');
        for (char& c : text)
            c = static_cast<char>(uniform(0, 6) == 0 ? ' ' : 'a' + uniform(0, 5));
        const bool wild = uniform(0, 9) == 0;
        const auto x = static_cast<int16_t>(wild ? uniform(-32768, 32767) : uniform(-200, 740));
        const auto y = static_cast<int16_t>(wild ? uniform(-32768, 32767) : uniform(-60, 540));
        const bool clip = uniform(0, 1) == 1;
        const uint16_t granularities[] = {64, 32, 16, 8, 4};
        VesaGranularityKb = granularities[uniform(0, 4)];
        const auto bank = static_cast<uint16_t>(uniform(0, 5));
        SCOPED_TRACE(testing::Message()
                     << "\"" << text << "\" at " << x << ", " << y << (clip ? " clipped" : "")
                     << " granularity " << VesaGranularityKb << " bank " << bank);
        struct Drawn {
            std::vector<uint8_t> Memory;
            uint16_t Bank, Position;
            uint32_t Moves;
        };
        const auto drawn = [&](auto draw) {
            InitVesa();
            CurrentBank = bank;
            VesaWindowMoves = 0;
            draw(x, y, text, font, clip);
            return Drawn{{VesaMemory.begin(), VesaMemory.end()},
                         CurrentBank,
                         VesaWindowPosition,
                         VesaWindowMoves};
        };
        const Drawn plain = drawn(Reference::VesaDrawTextRows);
        const Drawn rows = drawn(VesaDrawTextRows);
        ASSERT_TRUE(plain.Memory == rows.Memory);
        ASSERT_EQ(plain.Bank, rows.Bank);
        ASSERT_EQ(plain.Position, rows.Position);
        ASSERT_EQ(plain.Moves, rows.Moves);
    }
}

TEST_F(Vesa, UnclippedTextFarOffTheScreenStaysInTheDisplayMemory) {
    const FontRecord font = TestFont(1);
    const int16_t positions[][2] = {{-32768, -32768}, {32767, 32767}, {630, 479}, {-700, 0},
                                    {0, -11},         {0, 480},       {639, 0}};
    for (const auto& p : positions) {
        VesaDrawText(p[0], p[1], std::string(255, 'g'), font, false);
        VesaDrawTextRows(p[0], p[1], std::string(255, 'g'), font, false);
    }
    // A row below the screen writes nothing; one above it nothing either.
    InitVesa();
    VesaDrawTextRows(0, 480, "gggg", font, false);
    VesaDrawTextRows(0, -10, "gggg", font, false);
    for (const uint8_t b : VesaMemory)
        ASSERT_EQ(b, 0);
}

namespace {

uint8_t VesaPixel(int c, int r) {
    return static_cast<uint8_t>(((c / 4) * 5 + r * 3) % 250);
}

std::vector<uint8_t> FullVesaPicture() {
    std::vector<uint8_t> pixels;
    pixels.reserve(640 * 480);
    for (int r = 0; r < 480; ++r)
        for (int c = 0; c < 640; ++c)
            pixels.push_back(VesaPixel(c, r));
    return MakePcx(0, 0, 639, 479, EncodeRuns(pixels));
}

} // namespace

TEST_F(Vesa, AFullPictureIsDrawnOneColumnLeft) {
    const std::vector<uint8_t> file = FullVesaPicture();
    ASSERT_GT(file.size(), 65536u); // larger than the 320 x 200 loaders take
    LoadVesaPictureFromMemory(file.data(), file.size(), "dragon5.pcx", 238, 0);
    // Picture pixel (c, r) at linear address r * 640 + c - 1: row 0 from column 0 with its first
    // pixel dropped, the first pixel of every later row at column 639 of the row above, and the
    // screen's last pixel not drawn.
    std::array<uint8_t, VesaBytes> expected{};
    for (uint32_t a = 1; a < VesaBytes; ++a)
        expected[a - 1] = VesaPixel(a % 640, a / 640);
    EXPECT_EQ(VesaMemory, expected);
}

TEST_F(Vesa, PictureWindowsBaseTransparencyAndPalette) {
    Dac.fill(Rgb6{5, 5, 5});
    PicturePalette.fill(Rgb6{9, 9, 9});
    // Window (10, 5)-(13, 6): rows cover columns 9..12. Run of 255 leaves the screen.
    VesaPutPixel(11, 5, 77);
    const std::vector<uint8_t> file =
        MakePcx(10, 5, 13, 6, {1, 0xC2, 0xFF, 4, 0xC4, 0xD0, 9, 9, 9, 9});
    LoadVesaPictureFromMemory(file.data(), file.size(), "title.pcx", 240, 100);
    const uint8_t row5[] = {101, 0, 77, 104};
    const uint8_t row6[] = {static_cast<uint8_t>(100 + 0xD0), static_cast<uint8_t>(100 + 0xD0),
                            static_cast<uint8_t>(100 + 0xD0), static_cast<uint8_t>(100 + 0xD0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(VesaMemory[5 * 640 + 9 + i], row5[i]) << i;
        EXPECT_EQ(VesaMemory[6 * 640 + 9 + i], row6[i]) << i;
    }
    EXPECT_EQ(VesaMemory[7 * 640 + 9], 0); // the 9s after the window are the palette marker etc.
    EXPECT_EQ(VesaMemory[5 * 640 + 13], 0);
    // The pixel data ends at the window: the next byte (a 9) is taken as the palette marker and
    // the palette is read from there on: entry 0 is (9, 9, 9) / 4, entry 1 (0Ch, 0, 1) / 4...
    EXPECT_EQ(PicturePalette[0], (Rgb6{2, 2, 2}));
    EXPECT_EQ(PicturePalette[1], (Rgb6{3, 0, 0}));
    EXPECT_EQ(PicturePalette[241], (Rgb6{9, 9, 9}));
    // DAC entries Base .. Base + Last (mod 256), 100..255 and 0..84, are black; 85..99 are not.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Dac[i], (i >= 85 && i < 100 ? Rgb6{5, 5, 5} : Rgb6{})) << i;
}

TEST_F(Vesa, PictureBlacksOutTheDacAndFillsThePalette) {
    Dac.fill(Rgb6{5, 5, 5});
    PicturePalette.fill(Rgb6{9, 9, 9});
    const std::vector<uint8_t> file = MakePcx(0, 0, 1, 0, {1, 2});
    LoadVesaPictureFromMemory(file.data(), file.size(), "def2.pcx", 240, 0);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Dac[i], (i <= 240 ? Rgb6{} : Rgb6{5, 5, 5}));
        // MakePcx's palette entry i: (4i, 4i + 1, 255 - i) in 8 bits.
        EXPECT_EQ(PicturePalette[i],
                  (i <= 240 ? Rgb6{static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i % 64),
                                   static_cast<uint8_t>((255 - i) / 4)}
                            : Rgb6{9, 9, 9}));
    }
}

TEST_F(Vesa, AMissingOrEmptyPictureOnlyBlacksOutTheDac) {
    const std::filesystem::path saved = DataDirectory;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trox_vesa_missing";
    std::filesystem::create_directories(dir);
    DataDirectory = dir;
    VesaPutPixel(5, 5, 42);
    const auto screen = VesaMemory;
    Dac.fill(Rgb6{5, 5, 5});
    PicturePalette.fill(Rgb6{9, 9, 9});
    LoadVesaPicture("def2.pcx", 35, 2);
    LoadVesaPictureFromMemory(nullptr, 0, "empty.pcx", 35, 2);
    EXPECT_EQ(VesaMemory, screen);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Dac[i], (i >= 2 && i <= 37 ? Rgb6{} : Rgb6{5, 5, 5})) << i;
    for (const Rgb6& c : PicturePalette)
        EXPECT_EQ(c, (Rgb6{9, 9, 9}));

    // The same picture by name, read as a stream, draws as from memory.
    const std::vector<uint8_t> file = FullVesaPicture();
    {
        std::ofstream out(dir / "dragon5.pcx", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    LoadVesaPictureFromMemory(file.data(), file.size(), "dragon5.pcx", 238, 0);
    const auto fromMemory = VesaMemory;
    const auto palette = PicturePalette;
    InitVesa();
    LoadVesaPicture("dragon5.pcx", 238, 0);
    EXPECT_EQ(VesaMemory, fromMemory);
    EXPECT_EQ(PicturePalette, palette);
    DataDirectory = saved;
    std::filesystem::remove_all(dir);
}

TEST_F(Vesa, BadPicturesEndTheShowNamingTheFile) {
    std::vector<uint8_t> shortPalette = MakePcx(0, 0, 1, 1, {1, 2, 3});
    shortPalette.resize(shortPalette.size() - 700);
    const std::vector<uint8_t> full = FullVesaPicture();
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Detail;
    };
    const Case cases[] = {
        {"header cut short", std::vector<uint8_t>(100, 0),
         "file is shorter than its 128-byte header"},
        {"window too wide", MakePcx(0, 0, 640, 10, {1}), "does not fit 640 x 480"},
        {"window too tall", MakePcx(0, 0, 639, 480, {1}), "does not fit 640 x 480"},
        {"window left of 0", MakePcx(-1, 0, 10, 1, {1}), "does not fit 640 x 480"},
        {"pixels cut short", std::vector<uint8_t>(full.begin(), full.begin() + 5000),
         "pixel data ends before the picture is complete"},
        {"palette cut short", shortPalette, "file ends before its palette is complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RunError error = RunErrorOf(
            [&] { LoadVesaPictureFromMemory(c.File.data(), c.File.size(), "bad.pcx", 255, 0); });
        EXPECT_EQ(error.Code, 100);
        EXPECT_EQ(error.Where, "LoadVesaPicture");
        EXPECT_EQ(error.Detail.rfind("bad.pcx: ", 0), 0u) << error.Detail;
        EXPECT_NE(error.Detail.find(c.Detail), std::string::npos) << error.Detail;
    }
}
