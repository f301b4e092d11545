// The PCX picture loaders: placement quirks, transparency, colour offset, palette, bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/pcx.h"
#include "assets_fixtures.h"
#include "base/data_files.h"
#include "graphics/palette.h"

using fixtures::EncodePixels;
using fixtures::EncodeRuns;
using fixtures::MakePcx;
using fixtures::RunErrorOf;

namespace {

// A varied picture pixel that is never 255 and often C0h or more, in runs of 8 so that a full
// picture stays below 64 KiB.
uint8_t PicturePixel(int c, int r) {
    return static_cast<uint8_t>(((c / 8) * 7 + r * 13 + (c / 8) * r) % 255);
}

std::vector<uint8_t> PictureStream(int width, int height) {
    std::vector<uint8_t> pixels;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            pixels.push_back(PicturePixel(c, r));
    return pixels;
}

struct Page {
    SurfaceBlock Block{};
    Surface S{Block.data()};
    explicit Page(uint8_t fill = 0) { std::fill_n(Block.begin(), PageBytes, fill); }
};

} // namespace

TEST(LoadPicture, AFullPictureLandsOneRowDownAndOneColumnLeft) {
    const std::vector<uint8_t> stream = PictureStream(320, 200);
    const std::vector<uint8_t> file = MakePcx(0, 0, 319, 199, EncodeRuns(stream));
    Page page(0xEE);
    const uint8_t base = 3; // picture colours 253 and 254 wrap to 0 and 1
    LoadPictureFromMemory(page.S, file.data(), file.size(), "full.pcx", 0, base);

    // Stream pixel 0 is overwritten at once by pixel 1; pixel s = 1..63680 lands at s + 319;
    // row 0 keeps its old content and the last 319 pixels of the last row are not drawn.
    SurfaceBlock expected{};
    std::fill_n(expected.begin(), PageBytes, 0xEE);
    for (size_t s = 1; s <= 63680; ++s)
        expected[s + 319] = static_cast<uint8_t>(stream[s] + base);
    EXPECT_EQ(page.Block, expected);
    // Spot checks in picture terms: (c, r) at column c - 1 of row r + 1; column 0 of row r at
    // column 319 of row r.
    EXPECT_EQ(GetPixel(9, 51, page.S), static_cast<uint8_t>(PicturePixel(10, 50) + base));
    EXPECT_EQ(GetPixel(319, 50, page.S), static_cast<uint8_t>(PicturePixel(0, 50) + base));
}

TEST(LoadWidePicture, TheHalvesLandCrossedOneRowDown) {
    const std::vector<uint8_t> stream = PictureStream(640, 200);
    const std::vector<uint8_t> file = MakePcx(0, 0, 639, 199, EncodeRuns(stream));
    Page first(0x55), second(0x66);
    LoadWidePictureFromMemory(first.S, second.S, file.data(), file.size(), "wide.pcx", 255, 0);

    // Picture row r: columns 0..319 in Second at row r + 1, columns 320..639 in First at row
    // r + 1; row 0 of both and the whole last picture row stay as they were.
    SurfaceBlock expectFirst{}, expectSecond{};
    std::fill_n(expectFirst.begin(), PageBytes, 0x55);
    std::fill_n(expectSecond.begin(), PageBytes, 0x66);
    for (int r = 0; r < 199; ++r)
        for (int c = 0; c < 320; ++c) {
            expectSecond[(r + 1) * 320 + c] = PicturePixel(c, r);
            expectFirst[(r + 1) * 320 + c] = PicturePixel(c + 320, r);
        }
    EXPECT_EQ(first.Block, expectFirst);
    EXPECT_EQ(second.Block, expectSecond);
}

TEST(LoadPicture, SmallWindowsStreamsAndRuns) {
    // Window (0, 0)-(3, 2): the first pixel goes to column 320 of row 0 (offset 320), every
    // later one from column 0 of row 1 on. Page filled with 11h; '.' = untouched below.
    struct Case {
        const char* Name;
        std::vector<uint8_t> Encoded;
        std::vector<int> Row1, Row2, Row3; // expected, -1 = untouched
    };
    const Case cases[] = {
        {"single pixels",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {2, 3, 4, 5},
         {6, 7, 8, 9},
         {-1, -1, -1, -1}},
        {"run crossing a row",
         {1, 0xC6, 0x20, 9, 9},
         {0x20, 0x20, 0x20, 0x20},
         {0x20, 0x20, 9, 9},
         {-1, -1, -1, -1}},
        {"colour 255 keeps the page",
         {1, 2, 0xC2, 0xFF, 5, 6, 7, 8, 9},
         {2, -1, -1, 5},
         {6, 7, 8, 9},
         {-1, -1, -1, -1}},
        {"empty run consumes its value",
         {1, 0xC0, 0x33, 2, 3, 4, 5, 6, 7, 8, 9},
         {2, 3, 4, 5},
         {6, 7, 8, 9},
         {-1, -1, -1, -1}},
        {"a run under way past the last row is finished",
         {1, 2, 3, 4, 5, 6, 0xC7, 0x40},
         {2, 3, 4, 5},
         {6, 0x40, 0x40, 0x40},
         {0x40, 0x40, 0x40, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> file = MakePcx(0, 0, 3, 2, c.Encoded);
        Page page(0x11);
        LoadPictureFromMemory(page.S, file.data(), file.size(), "small.pcx", 0, 0);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(GetPixel(x, 1, page.S), c.Row1[x] < 0 ? 0x11 : c.Row1[x]) << x;
            EXPECT_EQ(GetPixel(x, 2, page.S), c.Row2[x] < 0 ? 0x11 : c.Row2[x]) << x;
            EXPECT_EQ(GetPixel(x, 3, page.S), c.Row3[x] < 0 ? 0x11 : c.Row3[x]) << x;
        }
        EXPECT_EQ(GetPixel(0, 0, page.S), 0x11);
        EXPECT_EQ(GetPixel(4, 1, page.S), 0x11);
    }
}

TEST(LoadPicture, AWindowAwayFromTheCornerStartsLaterRowsAtXMin) {
    // Window (100, 50)-(102, 52): the first pixel takes row 50 alone, at (320, 50) = (0, 51);
    // rows 51 and 52 then start at x = 100, and the decoding stops there.
    const std::vector<uint8_t> file = MakePcx(100, 50, 102, 52, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Page page;
    LoadPictureFromMemory(page.S, file.data(), file.size(), "w.pcx", 0, 0);
    EXPECT_EQ(GetPixel(0, 51, page.S), 1);
    EXPECT_EQ(GetPixel(100, 51, page.S), 2);
    EXPECT_EQ(GetPixel(102, 51, page.S), 4);
    EXPECT_EQ(GetPixel(100, 52, page.S), 5);
    EXPECT_EQ(GetPixel(102, 52, page.S), 7);
    EXPECT_EQ(GetPixel(103, 51, page.S), 0);
    EXPECT_EQ(GetPixel(100, 53, page.S), 0); // 8 and 9 are past the window
}

TEST(LoadPicture, BaseShiftsColoursAndThePaletteLoadsEntriesZeroToLast) {
    Dac.fill(Rgb6{1, 2, 3});
    PicturePalette.fill(Rgb6{9, 9, 9});
    // Colour 200 goes to (0, 1) as 72 and is overwritten by colour 5 as 133; 127 becomes 255.
    const std::vector<uint8_t> file = MakePcx(0, 0, 1, 1, {0xC1, 200, 5, 0xC1, 127});
    Page page;
    LoadPictureFromMemory(page.S, file.data(), file.size(), "base.pcx", 127, 128);
    EXPECT_EQ(GetPixel(0, 1, page.S), 133);
    EXPECT_EQ(GetPixel(1, 1, page.S), 255);
    for (int l = 0; l < 256; ++l) {
        SCOPED_TRACE(l);
        // Palette entry l of the file is (4l, 4l + 1, 255 - l) in 8 bits: 6-bit (l mod 64,
        // l mod 64, (255 - l) / 4).
        const Rgb6 loaded{static_cast<uint8_t>(l % 64), static_cast<uint8_t>(l % 64),
                          static_cast<uint8_t>((255 - l) / 4)};
        if (l <= 127) {
            EXPECT_EQ(PicturePalette[l], loaded);
            EXPECT_EQ(Dac[128 + l], loaded);
            EXPECT_EQ(Dac[l], (Rgb6{1, 2, 3}));
        } else {
            EXPECT_EQ(PicturePalette[l], (Rgb6{9, 9, 9}));
        }
    }
    // A picture colour 200 with Base 128 is drawn as 72.
    const std::vector<uint8_t> one = MakePcx(0, 0, 0, 0, {0xC1, 200});
    Page page2;
    LoadPictureFromMemory(page2.S, one.data(), one.size(), "one.pcx", 0, 128);
    EXPECT_EQ(GetPixel(0, 1, page2.S), 72);
}

TEST(LoadPicture, LastZeroLoadsExactlyOneEntry) {
    Dac.fill(Rgb6{});
    PicturePalette.fill(Rgb6{});
    const std::vector<uint8_t> file = MakePcx(0, 0, 0, 0, {1, 2});
    Page page;
    LoadPictureFromMemory(page.S, file.data(), file.size(), "l0.pcx", 0, 250);
    EXPECT_EQ(PicturePalette[0], (Rgb6{0, 0, 63}));
    EXPECT_EQ(Dac[250], (Rgb6{0, 0, 63}));
    EXPECT_EQ(PicturePalette[1], Rgb6{});
    EXPECT_EQ(Dac[251], Rgb6{});
}

TEST(LoadPicture, BadFilesEndTheShowNamingTheFile) {
    const std::vector<uint8_t> good = MakePcx(0, 0, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<uint8_t> tooBig = MakePcx(0, 0, 0, 0, {1, 2});
    tooBig.insert(tooBig.begin() + 130, 65536 - tooBig.size(), 0);
    std::vector<uint8_t> runCut = MakePcx(0, 0, 639, 199, {}, std::vector<uint8_t>(768, 0));
    runCut.back() = 0xC5; // the last byte of the file opens a run whose value is missing
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        bool Wide;
        const char* Detail;
    };
    const Case cases[] = {
        {"empty", {}, false, "is shorter than a header and a palette"},
        {"895 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 895), false,
         "is shorter than a header and a palette"},
        {"64 KiB", tooBig, false, "64 KiB or larger"},
        {"window too wide", MakePcx(0, 0, 320, 1, {1}), false, "does not fit 320 x 200"},
        {"window too tall", MakePcx(0, 0, 319, 200, {1}), false, "does not fit 320 x 200"},
        {"window left of 0", MakePcx(-1, 0, 10, 1, {1}), false, "does not fit 320 x 200"},
        {"window above 0", MakePcx(0, -2, 10, 1, {1}), false, "does not fit 320 x 200"},
        {"wide window too wide", MakePcx(0, 0, 640, 1, {1}), true, "does not fit 640 x 200"},
        {"data ends inside the window", MakePcx(0, 0, 319, 199, {}, std::vector<uint8_t>(768, 1)),
         false, "pixel data ends before the picture is complete"},
        {"run value past the end", runCut, true, "pixel data ends before the picture is complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Page a, b;
        const RunError error = RunErrorOf([&] {
            if (c.Wide)
                LoadWidePictureFromMemory(a.S, b.S, c.File.data(), c.File.size(), "bad.pcx", 255,
                                          0);
            else
                LoadPictureFromMemory(a.S, c.File.data(), c.File.size(), "bad.pcx", 255, 0);
        });
        EXPECT_EQ(error.Code, 100);
        EXPECT_EQ(error.Where, c.Wide ? "LoadWidePicture" : "LoadPicture");
        EXPECT_EQ(error.Detail.rfind("bad.pcx: ", 0), 0u) << error.Detail;
        EXPECT_NE(error.Detail.find(c.Detail), std::string::npos) << error.Detail;
    }
}

TEST(LoadPicture, ReadsByNameFromTheDataDirectory) {
    const std::filesystem::path saved = DataDirectory;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trox_pcx_by_name";
    std::filesystem::create_directories(dir);
    DataDirectory = dir;
    const std::vector<uint8_t> file = MakePcx(0, 0, 1, 1, {7, 8, 9});
    {
        std::ofstream out(dir / "odg.pcx", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    Page page, first, second;
    LoadPicture(page.S, "odg.pcx", 0, 0);
    EXPECT_EQ(GetPixel(0, 1, page.S), 8);
    EXPECT_EQ(GetPixel(1, 1, page.S), 9);
    LoadWidePicture(first.S, second.S, "odg.pcx", 0, 0);
    EXPECT_EQ(GetPixel(0, 1, second.S), 7);
    EXPECT_EQ(GetPixel(0, 1, first.S), 8);
    EXPECT_EQ(GetPixel(1, 1, first.S), 9);
    const RunError missing = RunErrorOf([&] { LoadPicture(page.S, "none.pcx", 0, 0); });
    EXPECT_EQ(missing.Code, 2);
    EXPECT_EQ(missing.Detail, "none.pcx: file not found");
    DataDirectory = saved;
    std::filesystem::remove_all(dir);
}
