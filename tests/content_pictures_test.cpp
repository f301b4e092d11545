// The default pictures: every PCX file read back and checked against what its scene needs.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/pictures/pcx_file.h"
#include "content/pictures/pictures.h"
#include "content/pictures/recipes.h"
#include "content/texture/quantise.h"
#include "content/texture/shapes.h"
#include "content/texture/texture.h"

namespace {

// A PCX file as read back: header fields, the decoded pixels and the palette.
struct PcxFile {
    size_t FileSize = 0;
    int Manufacturer = 0, Version = 0, Encoding = 0, BitsPerPixel = 0, Planes = 0;
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0, BytesPerLine = 0;
    int Width = 0, Height = 0;
    std::vector<uint8_t> Bytes;  // the whole file
    std::vector<uint8_t> Pixels; // Width x Height, rows top down
    std::array<std::array<int, 3>, 256> Palette{};
    bool StreamEndsAtMarker = false; // the pixel data stops exactly where the palette starts
    bool SingleBytesBelowC0 = true;  // every literal byte is a pixel value below C0h

    int At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

int Word(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}

// An independent reader of the ZSoft format: header, run-length data, palette at the end.
PcxFile ReadPcx(const std::vector<uint8_t>& bytes) {
    PcxFile f;
    f.Bytes = bytes;
    f.FileSize = bytes.size();
    if (bytes.size() < 128 + 769) return f;
    f.Manufacturer = bytes[0];
    f.Version = bytes[1];
    f.Encoding = bytes[2];
    f.BitsPerPixel = bytes[3];
    f.XMin = Word(bytes, 4);
    f.YMin = Word(bytes, 6);
    f.XMax = Word(bytes, 8);
    f.YMax = Word(bytes, 10);
    f.Planes = bytes[65];
    f.BytesPerLine = Word(bytes, 66);
    f.Width = f.XMax - f.XMin + 1;
    f.Height = f.YMax - f.YMin + 1;
    const size_t paletteStart = bytes.size() - 769;
    size_t p = 128;
    const size_t total = static_cast<size_t>(f.Width * f.Height);
    while (f.Pixels.size() < total && p < paletteStart) {
        const uint8_t b = bytes[p++];
        if (b >= 0xC0) {
            const uint8_t value = bytes[p++];
            for (int i = 0; i < b - 0xC0; ++i)
                f.Pixels.push_back(value);
        } else {
            f.Pixels.push_back(b);
        }
    }
    f.StreamEndsAtMarker =
        f.Pixels.size() == total && p == paletteStart && bytes[paletteStart] == 0x0C;
    f.Pixels.resize(total);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            f.Palette[i][c] = bytes[paletteStart + 1 + 3 * i + c];
    return f;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 320x200 page LoadPicture draws (Base 0, on a page of zeros): the stream starts at
// column 320 of the first row, so picture pixel (c, r) lands at column c - 1 of row r + 1.
std::vector<uint8_t> LoadedPage(const PcxFile& f) {
    std::vector<uint8_t> page(65536, 0);
    int x = 320, y = f.YMin;
    for (uint8_t v : f.Pixels) {
        if (v != 255) {
            const uint32_t offset = static_cast<uint16_t>(y * 320 + x);
            if (offset < 64000) page[offset] = v;
        }
        if (++x > f.XMax) {
            ++y;
            x = f.XMin;
        }
        if (y > f.YMax) break;
    }
    return page;
}

// The 640x480 screen LoadVesaPicture draws: each row one column left of the window.
std::vector<uint8_t> LoadedVesaScreen(const PcxFile& f) {
    std::vector<uint8_t> screen(640 * 480, 0);
    int x = f.XMin - 1, y = f.YMin;
    for (uint8_t v : f.Pixels) {
        const long address = static_cast<long>(y) * 640 + x;
        if (v != 255 && address >= 0 && address < 640 * 480)
            screen[static_cast<size_t>(address)] = v;
        if (++x >= f.XMax) {
            ++y;
            x = f.XMin - 1;
        }
        if (y > f.YMax) break;
    }
    return screen;
}

int PagePixel(const std::vector<uint8_t>& page, int x, int y) {
    return page[static_cast<size_t>(y * 320 + x)];
}

// The 128x128 rotozoom tile cut from a page at Origin.
std::vector<int> Tile(const std::vector<uint8_t>& page, int origin) {
    std::vector<int> tile(128 * 128);
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 128; ++u)
            tile[static_cast<size_t>(v * 128 + u)] =
                page[static_cast<size_t>(v * 320 + u + origin)];
    return tile;
}

// Seamless: stepping across the tile's wrap (column 127 to 0, row 127 to 0) changes the
// texels no more than an ordinary step inside the tile does.
void ExpectSeamless(const std::vector<int>& tile, const std::string& what) {
    auto t = [&](int u, int v) { return tile[static_cast<size_t>((v & 127) * 128 + (u & 127))]; };
    double inner = 0, wrap = 0;
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 127; ++u)
            inner += std::abs(t(u + 1, v) - t(u, v)) + std::abs(t(v, u + 1) - t(v, u));
    for (int i = 0; i < 128; ++i)
        wrap += std::abs(t(0, i) - t(127, i)) + std::abs(t(i, 0) - t(i, 127));
    inner /= 2 * 127 * 128;
    wrap /= 2 * 128;
    EXPECT_LE(wrap, 1.5 * inner + 0.5)
        << what << ": wrap step " << wrap << ", inner step " << inner;
}

double Luma(const std::array<int, 3>& c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// The picture of a recipe as its file's bytes read back (drawn once per test process).
PcxFile Picture(const std::string& name) {
    static const std::map<std::string, texture::PalettedImage (*)()> recipes = {
        {"def2.pcx", content::DrawTitleCard},    {"trox2.pcx", content::DrawTitlePanorama},
        {"zembre.pcx", content::DrawLogo},       {"odg.pcx", content::DrawShape},
        {"water5.pcx", content::DrawCaustics},   {"wiz64.pcx", content::DrawWizardRoom},
        {"phong161.pcx", content::DrawPhongMap}, {"stone2.pcx", content::DrawStone},
        {"abst3.pcx", content::DrawAbstract},    {"water4.pcx", content::DrawWaterTile},
        {"dragon5.pcx", content::DrawDragon},
    };
    static std::map<std::string, PcxFile> drawn;
    auto found = drawn.find(name);
    if (found == drawn.end())
        found = drawn.emplace(name, ReadPcx(content::EncodePcx(recipes.at(name)()))).first;
    return found->second;
}

// Writes the whole set into a folder of its own and reads the files back.
class DefaultPictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // One folder per process: the test runner may run these tests in parallel processes.
        Dir = std::filesystem::temp_directory_path() /
              ("trox_content_pictures_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        content::WritePictures(Dir);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Dir); }
    static PcxFile Read(const std::string& name) { return ReadPcx(ReadFile(Dir / name)); }
    static std::filesystem::path Dir;
};
std::filesystem::path DefaultPictures::Dir;

struct PictureRow {
    const char* Name;
    int Width, Height;
    int MinColour, MaxColour; // every pixel within this range
};

constexpr PictureRow Rows[] = {
    {"def2.pcx", 640, 480, 0, 35},     {"trox2.pcx", 640, 200, 0, 254},
    {"zembre.pcx", 320, 200, 0, 63},   {"odg.pcx", 320, 200, 0, 254},
    {"water5.pcx", 320, 200, 0, 127},  {"wiz64.pcx", 320, 200, 0, 62},
    {"phong161.pcx", 320, 200, 3, 14}, {"stone2.pcx", 320, 200, 0, 16},
    {"abst3.pcx", 320, 200, 0, 63},    {"water4.pcx", 320, 200, 0, 64},
    {"dragon5.pcx", 640, 480, 0, 238},
};

TEST_F(DefaultPictures, EveryFileIsAnEightBitRunLengthPcxUnder64KiBWithItsSizeAndColours) {
    for (const PictureRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        const PcxFile f = Read(row.Name);
        ASSERT_GE(f.FileSize, 128u + 769u);
        EXPECT_LT(f.FileSize, 65536u);
        EXPECT_EQ(f.Manufacturer, 0x0A);
        EXPECT_EQ(f.Version, 5);
        EXPECT_EQ(f.Encoding, 1);
        EXPECT_EQ(f.BitsPerPixel, 8);
        EXPECT_EQ(f.Planes, 1);
        EXPECT_EQ(f.XMin, 0);
        EXPECT_EQ(f.YMin, 0);
        EXPECT_EQ(f.Width, row.Width);
        EXPECT_EQ(f.Height, row.Height);
        EXPECT_EQ(f.BytesPerLine, row.Width);
        EXPECT_TRUE(f.StreamEndsAtMarker);
        const auto [low, high] = std::minmax_element(f.Pixels.begin(), f.Pixels.end());
        EXPECT_GE(*low, row.MinColour);
        EXPECT_LE(*high, row.MaxColour);
        // Colour 255 would be transparent to the loaders; no picture relies on that.
        EXPECT_EQ(std::count(f.Pixels.begin(), f.Pixels.end(), 255), 0);
        // A picture, not a blank: several colours in use.
        EXPECT_GE(std::set<uint8_t>(f.Pixels.begin(), f.Pixels.end()).size(),
                  row.Name == std::string("odg.pcx") ? 2u : 10u);
    }
}

TEST(DefaultPicture, TitleCardIsDrawnOnBlackWithinItsThirtySixColours) {
    const PcxFile f = Picture("def2.pcx");
    EXPECT_EQ(f.Palette[0], (std::array<int, 3>{0, 0, 0}));
    // The corners are black (the card fades in on black); the middle holds the bright title.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_EQ(f.At(x, y), 0);
    int bright = 0;
    for (int y = 160; y < 330; ++y)
        for (int x = 60; x < 580; ++x)
            bright += Luma(f.Palette[f.At(x, y)]) > 150;
    EXPECT_GT(bright, 5000);
}

TEST(DefaultPicture, PanoramaKeepsColour32AsTheSceneForcesItAndFillsTheSeenBand) {
    const PcxFile f = Picture("trox2.pcx");
    // The scene sets colour 32 to (20, 10, 10) in 6 bits; the file's own entry matches.
    EXPECT_EQ(f.Palette[32][0] / 4, 20);
    EXPECT_EQ(f.Palette[32][1] / 4, 10);
    EXPECT_EQ(f.Palette[32][2] / 4, 10);
    // Every 50-column stretch of the best part of the band shows some detail.
    for (int x0 = 100; x0 < 600; x0 += 50) {
        std::set<uint8_t> colours;
        for (int y = 16; y <= 176; ++y)
            for (int x = x0; x < x0 + 50; ++x)
                colours.insert(static_cast<uint8_t>(f.At(x, y)));
        EXPECT_GE(colours.size(), 12u) << "columns " << x0;
    }
}

TEST(DefaultPicture, LogoLeavesTheWordsRoomAndIsAnOpenShapeFullOfColourInTheMiddle) {
    const std::vector<uint8_t> page = LoadedPage(Picture("zembre.pcx"));
    for (int y = 0; y <= 30; ++y)
        for (int x = 140; x <= 190; ++x)
            ASSERT_EQ(PagePixel(page, x, y), 0) << x << "," << y;
    for (int y = 168; y <= 199; ++y)
        for (int x = 100; x <= 319; ++x)
            ASSERT_EQ(PagePixel(page, x, y), 0) << x << "," << y;
    // The medallion fills the disc the doe's normals reach (its environment map) with colour;
    // around it, where the doe swings out from under it, the logo is an open shape.
    int covered = 0, total = 0, around = 0, open = 0;
    for (int y = 20; y <= 180; ++y)
        for (int x = 40; x <= 280; ++x) {
            const double r = std::hypot(x - 160, y - 100);
            if (r <= 56) ++total, covered += PagePixel(page, x, y) != 0;
            if (r >= 68) ++around, open += PagePixel(page, x, y) == 0;
        }
    EXPECT_GT(covered, total * 95 / 100) << "the environment map needs colour";
    EXPECT_GT(open, around * 80 / 100) << "the doe must show around the medallion";
}

// The logo flies away zoomed and blurred, and the blur averages palette indices: the average
// of two neighbouring pixels' indices must look like the average of their colours.
TEST(DefaultPicture, LogoIndicesBlendLikeTheirColours) {
    const PcxFile f = Picture("zembre.pcx");
    const auto brightness = [&](int index) {
        return 0.299 * f.Palette[index][0] + 0.587 * f.Palette[index][1] +
               0.114 * f.Palette[index][2];
    };
    for (int i = 2; i <= 63; ++i)
        EXPECT_GE(brightness(i), brightness(i - 1)) << "colour " << i;
    double error = 0;
    int pairs = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 1; x < 320; ++x) {
            const int a = f.At(x - 1, y), b = f.At(x, y);
            if (a == 0 || b == 0 || a == b) continue;
            error += std::abs(brightness((a + b) / 2) - (brightness(a) + brightness(b)) / 2);
            ++pairs;
        }
    ASSERT_GT(pairs, 1000);
    EXPECT_LT(error / pairs, 12.0) << "mean brightness error of a blended index, of 255";
}

TEST(DefaultPicture, ShapeIsOneEmblemOfColour254ClearOfItsTilesEdges) {
    const PcxFile f = Picture("odg.pcx");
    int inside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int v = f.At(x, y);
            EXPECT_TRUE(v == 0 || v == 254);
            if (v != 254) continue;
            EXPECT_TRUE(x >= 3 && x <= 124 && y >= 3 && y <= 124) << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 128 * 128 / 5);
    EXPECT_LT(inside, 128 * 128 * 3 / 4);
    // The tile the scene cuts (origin 319) is exactly this square, so its copies keep apart.
    const std::vector<int> tile = Tile(LoadedPage(f), 319);
    for (int i = 0; i < 128; ++i) {
        EXPECT_NE(tile[static_cast<size_t>(i)], 254);
        EXPECT_NE(tile[static_cast<size_t>(127 * 128 + i)], 254);
        EXPECT_NE(tile[static_cast<size_t>(i * 128)], 254);
        EXPECT_NE(tile[static_cast<size_t>(i * 128 + 127)], 254);
    }
}

TEST(DefaultPicture, RotozoomTilesAreSeamlessAtTheSquaresTheScenesCut) {
    // water5: the wave rotozoomer's origin 966; water4: the plain rotozoomer's origin 319.
    ExpectSeamless(Tile(LoadedPage(Picture("water5.pcx")), 966), "water5.pcx");
    ExpectSeamless(Tile(LoadedPage(Picture("water4.pcx")), 319), "water4.pcx");
}

TEST(SeamCheck, FailsForATileThatDoesNotWrap) {
    std::vector<int> ramp(128 * 128);
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 128; ++u)
            ramp[static_cast<size_t>(v * 128 + u)] = u / 2;
    EXPECT_NONFATAL_FAILURE(ExpectSeamless(ramp, "ramp"), "wrap step");
}

TEST(DefaultPicture, WaterTileHasAFewTransparentHolesAndOtherwiseItsRamp) {
    const PcxFile f = Picture("water4.pcx");
    const auto zeros = std::count(f.Pixels.begin(), f.Pixels.end(), 0);
    EXPECT_GT(zeros, 64000 / 1000);
    EXPECT_LT(zeros, 64000 / 20);
    for (int i = 2; i <= 64; ++i)
        EXPECT_GE(Luma(f.Palette[i]), Luma(f.Palette[i - 1])) << i;
}

TEST(DefaultPicture, BrightnessRampsRunFromDarkToLight) {
    for (const auto& [name, first, last] :
         {std::tuple{"water5.pcx", 0, 127}, std::tuple{"stone2.pcx", 0, 15}}) {
        const PcxFile f = Picture(name);
        for (int i = first + 1; i <= last; ++i)
            EXPECT_GT(Luma(f.Palette[i]), Luma(f.Palette[i - 1])) << name << " " << i;
    }
}

TEST(DefaultPicture, PhongMapIsBrightestAtTheCentreAndDarkAtTheRimOfTheNormalsDisc) {
    const std::vector<uint8_t> page = LoadedPage(Picture("phong161.pcx"));
    EXPECT_EQ(PagePixel(page, 160, 100), 14);
    // Along every direction the block never rises going out, and is 0..2 (colour 3..5) at 58.
    for (int a = 0; a < 16; ++a) {
        const double angle = a * 3.14159265 / 8;
        int previous = 14;
        for (int r = 0; r <= 58; ++r) {
            const int x = 160 + static_cast<int>(std::lround(r * std::cos(angle)));
            const int y = 100 + static_cast<int>(std::lround(r * std::sin(angle)));
            const int v = PagePixel(page, x, y);
            EXPECT_LE(v, previous) << "angle " << a << " radius " << r;
            previous = v;
            if (r == 58) {
                EXPECT_LE(v, 5) << "angle " << a;
            }
        }
    }
}

// Shading mode 8 shows neighbouring faces through neighbouring indices of abst3's first 65
// colours, in a warm tint (red x 90/64, green x 80/64) and a cool one: the colours must climb
// from dark to light in small steps (a zig-zag or a hue wheel turns into rainbow bands), and no
// tinted component may pass 63 (it would wrap to a dark one).
TEST(DefaultPicture, AbstractMapIsARampFromDarkToLightThatTheWarmTintCannotWrap) {
    const PcxFile f = Picture("abst3.pcx");
    for (int i = 0; i <= 64; ++i) {
        EXPECT_LE(f.Palette[i][0] / 4 * 90 / 64, 63) << i;
        EXPECT_LE(f.Palette[i][1] / 4 * 80 / 64, 63) << i;
        if (i == 0) continue;
        EXPECT_GE(Luma(f.Palette[i]), Luma(f.Palette[i - 1])) << i;
        const auto& a = f.Palette[i - 1];
        const auto& b = f.Palette[i];
        EXPECT_LE(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]), 16.0) << i;
    }
    EXPECT_GT(Luma(f.Palette[64]) - Luma(f.Palette[0]), 150) << "a ramp, not one shade";
}

// The mask and the knot sample stone2 at their vertex normals, the disc of radius 58 round page
// (160, 100). Neighbouring normals lie a few texels apart, so the disc must change slowly at that
// distance (fine grain turns into static on the mask), and it carries the light: a lit side and
// a shadow side, so that the mask reads as a shaded face.
TEST(DefaultPicture, StoneDiscShadesSlowlyFromItsLitSideToItsShadow) {
    const std::vector<uint8_t> page = LoadedPage(Picture("stone2.pcx"));
    auto inDisc = [](int x, int y) {
        return (x - 160) * (x - 160) + (y - 100) * (y - 100) <= 58 * 58;
    };
    double steps = 0;
    int pairs = 0;
    for (int y = 42; y <= 158; ++y)
        for (int x = 102; x <= 218; ++x) {
            if (!inDisc(x, y)) continue;
            if (inDisc(x + 4, y))
                steps += std::abs(PagePixel(page, x + 4, y) - PagePixel(page, x, y)), ++pairs;
            if (inDisc(x, y + 4))
                steps += std::abs(PagePixel(page, x, y + 4) - PagePixel(page, x, y)), ++pairs;
        }
    EXPECT_LT(steps / pairs, 1.2) << "mean index step between texels 4 apart";
    auto patch = [&](int cx, int cy) {
        double sum = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                sum += PagePixel(page, x, y);
        return sum / 81;
    };
    EXPECT_GT(patch(195, 88) - patch(120, 110), 6) << "the lit side against the shadow side";
}

TEST(DefaultPicture, WizardRoomHasItsSeeThroughStripMirrorFramesAndFocalPoint) {
    const PcxFile f = Picture("wiz64.pcx");
    const std::vector<uint8_t> page = LoadedPage(f);
    auto isHole = [](int v) { return v >= 13 && v <= 17; };
    int holes = 0, cover = 0;
    for (int y = 1; y < 199; ++y)
        for (int x = 0; x < 319; ++x) {
            const int v = PagePixel(page, x, y);
            const bool strip = x <= 30 && y >= 140;
            if (!strip) {
                EXPECT_FALSE(isHole(v)) << x << "," << y;
            } else {
                (isHole(v) ? holes : cover) += 1;
            }
        }
    EXPECT_GT(holes, 31 * 60 / 10) << "the mask must show through the strip's gaps";
    EXPECT_GT(cover, 31 * 60 / 2) << "the strip is a foreground element";
    // Each 10x7 screen has a frame around it brighter than the wall a little further out.
    auto luma = [&](int x, int y) { return Luma(f.Palette[PagePixel(page, x, y)]); };
    for (const auto& [x0, y0] : {std::pair{145, 57}, std::pair{210, 60}}) {
        double frame = 0, wall = 0;
        int n = 0;
        for (int x = x0 - 1; x <= x0 + 10; ++x, n += 2) {
            frame += luma(x, y0 - 1) + luma(x, y0 + 7);
            wall += luma(x, y0 - 5) + luma(x, y0 - 6);
        }
        EXPECT_GT(frame / n, wall / n + 20) << "frame at " << x0;
    }
    // The point the last scene flies into is among the brightest of the picture.
    std::vector<double> all;
    for (int y = 1; y < 199; ++y)
        for (int x = 0; x < 319; ++x)
            all.push_back(luma(x, y));
    std::sort(all.begin(), all.end());
    EXPECT_GE(luma(160, 60), all[all.size() * 95 / 100]);
}

TEST(DefaultPicture, ClosingPictureLeavesTheCreditsColumnBlack) {
    const PcxFile f = Picture("dragon5.pcx");
    const std::vector<uint8_t> screen = LoadedVesaScreen(f);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto& colour = f.Palette[screen[static_cast<size_t>(y * 640 + x)]];
            if (x >= 420) {
                ASSERT_EQ(colour, (std::array<int, 3>{0, 0, 0})) << x << "," << y;
            } else {
                lit += Luma(colour) > 16;
            }
        }
    EXPECT_GT(lit, 420 * 480 / 2);
}

// ---- The toolkit ---------------------------------------------------------------------------

TEST(TextureToolkit, NoiseAndCellsRepeatWithTheirPeriod) {
    const texture::NoiseParams noise{128, 3, 4, 0.5f, 9};
    for (const auto& [x, y] :
         {std::pair{0.5f, 0.5f}, {17.25f, 90.0f}, {127.5f, 3.0f}, {64.0f, 64.0f}}) {
        EXPECT_NEAR(texture::NoiseAt(x + 128, y, noise), texture::NoiseAt(x, y, noise), 1e-4f);
        EXPECT_NEAR(texture::NoiseAt(x, y + 256, noise), texture::NoiseAt(x, y, noise), 1e-4f);
        const auto a = texture::CellsAt(x, y, 128, 5, 3),
                   b = texture::CellsAt(x - 128, y + 128, 128, 5, 3);
        EXPECT_NEAR(a.F1, b.F1, 1e-4f);
        EXPECT_NEAR(a.F2, b.F2, 1e-4f);
    }
    // Not a constant: the noise varies across the tile.
    EXPECT_GT(std::abs(texture::NoiseAt(10, 10, noise) - texture::NoiseAt(50, 70, noise)), 0.01f);
}

TEST(TextureToolkit, BlurKeepsTheMeanAndWrapsOnlyWhenAsked) {
    texture::Texture dot = texture::Flat(32, 16, {});
    dot.At(0, 0) = texture::Grey(1);
    for (bool wrap : {true, false}) {
        const texture::Texture blurred = texture::Blur(dot, 3, wrap);
        double sum = 0;
        for (const texture::Rgb& p : blurred.Pixels)
            sum += p.R;
        if (wrap) {
            EXPECT_NEAR(sum, 1.0, 1e-3);
            EXPECT_GT(blurred.At(31, 0).R, 0.0f);
            EXPECT_GT(blurred.At(0, 15).R, 0.0f);
        } else {
            EXPECT_NEAR(blurred.At(31, 0).R, 0.0f, 1e-6f);
        }
        EXPECT_LT(blurred.At(0, 0).R, 0.5f);
    }
}

TEST(TextureToolkit, WarpMovesPixelsByTheDisplacementAndWraps) {
    const texture::Texture ramp =
        texture::Generate(16, 8, [](float x, float) { return texture::Grey(std::floor(x) / 16); });
    // A displacement of 0.75 with amount 8 reads 2 pixels to the right.
    const texture::Texture right = texture::Flat(16, 8, texture::Grey(0.75f));
    const texture::Texture still = texture::Flat(16, 8, texture::Grey(0.5f));
    const texture::Texture moved = texture::Warp(ramp, right, still, 8);
    EXPECT_NEAR(moved.At(3, 4).R, ramp.At(5, 4).R, 1e-5f);
    EXPECT_NEAR(moved.At(15, 0).R, ramp.At(1, 0).R, 1e-5f);
}

TEST(TextureToolkit, GreyQuantisationSpansTheRangeInOrder) {
    const texture::Texture ramp =
        texture::Generate(200, 1, [](float x, float) { return texture::Grey(x / 200); });
    const std::vector<uint8_t> levels = texture::QuantiseGrey(ramp, 3, 14, 0);
    EXPECT_EQ(levels.front(), 3);
    EXPECT_EQ(levels.back(), 14);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
}

TEST(TextureToolkit, ColourQuantisationUsesOnlyItsSlotsAndKeepsFixedColours) {
    const texture::Texture colours = texture::Generate(64, 64, [](float x, float y) {
        return texture::Rgb{x / 64, y / 64,
                            texture::Hash01(static_cast<int>(x), static_cast<int>(y), 1)};
    });
    texture::Texture image = colours;
    image.At(0, 0) = {};
    texture::PaletteSpec plan;
    plan.Fixed = {{0, texture::Rgb{}}};
    plan.FreeSlots = {5, 6, 7, 8, 9};
    plan.MaxRed = 0.5f;
    const texture::PalettedImage out = texture::Quantise(image, plan, 1);
    for (uint8_t v : out.Pixels)
        EXPECT_TRUE(v == 0 || (v >= 5 && v <= 9)) << int(v);
    EXPECT_EQ(out.At(0, 0), 0);
    EXPECT_EQ(out.Palette[0], (texture::Rgb8{0, 0, 0}));
    for (int i = 5; i <= 9; ++i)
        EXPECT_LE(out.Palette[static_cast<size_t>(i)].R, 128) << i;
    EXPECT_GE(std::set<uint8_t>(out.Pixels.begin(), out.Pixels.end()).size(), 5u);
}

TEST(TextureToolkit, LettersAreSolidOnTheirStrokesAndOpenBetween) {
    const texture::Lettering style{{10, 10}, 40, 8, 0.4f};
    // T: the middle of its top bar and of its stem are inside; beside the stem is outside.
    EXPECT_LT(texture::SdText({10 + 0.39f * 40, 10}, "TO", style), 0);
    EXPECT_LT(texture::SdText({10 + 0.39f * 40, 40}, "TO", style), 0);
    EXPECT_GT(texture::SdText({14, 40}, "TO", style), 0);
    // O: the ring is inside, its middle open.
    const float oLeft = 10 + (0.78f + 0.4f) * 40;
    EXPECT_LT(texture::SdText({oLeft, 30}, "TO", style), 0);
    EXPECT_GT(texture::SdText({oLeft + 0.41f * 40, 30}, "TO", style), 0);
    EXPECT_NEAR(texture::TextWidth("TO", style), (0.78f + 0.4f + 0.82f) * 40, 1e-3f);
}

// ---- The writer on small fixtures ----------------------------------------------------------

texture::PalettedImage Fixture(int width, const std::vector<uint8_t>& pixels) {
    texture::PalettedImage image;
    image.Width = width;
    image.Height = static_cast<int>(pixels.size()) / width;
    image.Pixels = pixels;
    image.Palette[1] = {10, 20, 30};
    return image;
}

TEST(PcxWriter, EncodesRunsAndHighValuesAsTheLoadersRead) {
    struct Case {
        const char* What;
        int Width;
        std::vector<uint8_t> Pixels;
        std::vector<uint8_t> Data; // expected run-length data
    };
    const std::vector<Case> cases = {
        {"literals", 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"values from C0h are runs", 2, {0xC0, 0xFE}, {0xC1, 0xC0, 0xC1, 0xFE}},
        {"a run", 4, {7, 7, 7, 9}, {0xC3, 7, 9}},
        {"runs stop at 63", 66, std::vector<uint8_t>(66, 5), {0xFF, 5, 0xC3, 5}},
        {"runs stop at the row's end", 2, {8, 8, 8, 8}, {0xC2, 8, 0xC2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<uint8_t> bytes = content::EncodePcx(Fixture(c.Width, c.Pixels));
        ASSERT_EQ(bytes.size(), 128 + c.Data.size() + 769);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 128, bytes.end() - 769), c.Data);
        const PcxFile f = ReadPcx(bytes);
        EXPECT_EQ(f.Pixels, c.Pixels);
        EXPECT_EQ(f.BytesPerLine, c.Width);
        EXPECT_EQ(f.Palette[1], (std::array<int, 3>{10, 20, 30}));
        EXPECT_TRUE(f.StreamEndsAtMarker);
    }
}

TEST(PcxWriter, RefusesOddWidthsAndFilesOver64KiB) {
    EXPECT_THROW(content::EncodePcx(Fixture(3, {1, 2, 3})), std::invalid_argument);
    // 640x480 of alternating values above C0h costs two bytes a pixel: far too big.
    std::vector<uint8_t> noisy(640 * 480);
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<uint8_t>(0xC0 + (i % 2));
    const auto path = std::filesystem::temp_directory_path() /
                      ("trox_pcx_too_big_" + std::to_string(getpid()) + ".pcx");
    EXPECT_THROW(content::WritePcx(path, Fixture(640, noisy)), std::runtime_error);
    std::filesystem::remove(path);
}

} // namespace
