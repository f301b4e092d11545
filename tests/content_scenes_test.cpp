// The default set seen as its scenes show it: each scene's own steps drawn with the show's
// functions over the generated files, and what the viewer would notice measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/pcx.h"
#include "content/pictures/pcx_file.h"
#include "content/pictures/recipes.h"
#include "content/scenes/opening_scenes.h"
#include "content/scenes/stage.h"
#include "effects/ripple_scroll.h"
#include "engine3d/object3d.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "show/opening/opening_locals.h"

namespace {

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override { content::OpenStage(); }
    void TearDown() override { content::CloseStage(); }
};

// The brightness of a page value as the DAC shows it (0..63).
double Luma(uint8_t value) {
    const Rgb6 c = Dac[value];
    return 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
}

std::vector<uint8_t> ScreenBytes() {
    return {Screen.Bytes, Screen.Bytes + PageBytes};
}

TEST_F(Scenes, ScrollerShowsAPlacedStripUnbrokenAtEveryScroll) {
    // A strip of noise (runs of five pixels, to stay under the loader's 64 KiB), its first
    // columns agreeing with the ones the seam shows, placed for the loader and scroller:
    // every visible band pixel is the strip's, at every phase of the four-pixel groups, on
    // both sides of the seam and across it.
    texture::PalettedImage strip;
    strip.Width = 640;
    strip.Height = 200;
    strip.Pixels.resize(640 * 200);
    uint32_t seed = 7;
    for (size_t i = 0; i < strip.Pixels.size(); i += 5) {
        seed = seed * 1664525u + 1013904223u;
        std::fill_n(&strip.Pixels[i], 5, static_cast<uint8_t>(1 + (seed >> 24) % 250));
    }
    for (int y = 1; y < 200; ++y)
        for (int c = 0; c < 3; ++c)
            strip.At(c, y) = strip.At(320 + c, y - 1);
    const std::vector<uint8_t> file = content::EncodePcx(content::PlaceForScroller(strip));
    ClearPage(Page1);
    ClearPage(Page2);
    LoadWidePictureFromMemory(Page2, Page1, file.data(), file.size(), "strip.pcx", 255, 0);
    for (const int scroll : {-300, -5, 0, 1, 2, 3, 4, 97, 162, 243, 316, 318, 319}) {
        SCOPED_TRACE(scroll);
        ClearPage(Page3);
        ScrollPair(Page3, static_cast<int16_t>(scroll));
        int wrong = 0, shown = 0;
        for (int y = 18; y <= 177; ++y)
            for (int x = 0; x < 320; ++x) {
                const int p = scroll + x;
                if (p < 3 || p > 639 || content::StagePixel(Page3, x, y) == 0) continue;
                ++shown;
                wrong += content::StagePixel(Page3, x, y) != strip.At(p, y - 2);
            }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(wrong, 0) << "of " << shown;
    }
}

TEST_F(Scenes, TitleScrollShowsNoSeamWhereThePagesMeet) {
    OpeningLocals opening;
    content::ProvideStageFiles({"trox2.pcx", "font4.fnt"});
    SetUpTitleScroll(opening);
    // Between two scrolls the window only moves: the band at Scroll equals the band at the
    // last multiple of four (where no group straddles the pages) moved left, so no column
    // changes as the seam passes (a dark line at the seam would).
    for (const int base : {96, 160, 240}) {
        content::DrawTitleScrollFrame(static_cast<int16_t>(base));
        const std::vector<uint8_t> aligned = ScreenBytes();
        for (int phase = 1; phase < 4; ++phase) {
            SCOPED_TRACE(base + phase);
            content::DrawTitleScrollFrame(static_cast<int16_t>(base + phase));
            int changed = 0;
            for (int y = 18; y <= 177; ++y)
                for (int x = 0; x + phase < 316; ++x)
                    changed += Screen.Bytes[y * 320 + x] != aligned[y * 320 + x + phase];
            EXPECT_EQ(changed, 0);
        }
    }
    // And the rows of the two halves line up: across the seam, columns agree best without a
    // vertical shift.
    content::DrawTitleScrollFrame(160);
    std::array<double, 3> step{};
    for (int shift = -1; shift <= 1; ++shift)
        for (int y = 20; y <= 175; ++y)
            step[shift + 1] += std::abs(Luma(content::StagePixel(Screen, 159, y)) -
                                        Luma(content::StagePixel(Screen, 160, y + shift)));
    EXPECT_LT(step[1], step[0]);
    EXPECT_LT(step[1], step[2]);
}

} // namespace

namespace {

TEST_F(Scenes, DoeMirrorsLivelyColourFromTheLogo) {
    // The doe is environment-mapped with the logo: the disc its normals reach (radius 58
    // about (160, 100)) must be lively colour, not black or dark outline; and the doe, once the
    // logo has flown away, must come out in that colour rather than near-black.
    Object3D doe;
    content::SetUpDoeScene(doe);
    int disc = 0, darkInDisc = 0;
    for (int y = 42; y <= 158; ++y)
        for (int x = 102; x <= 218; ++x) {
            if (std::hypot(x - 160, y - 100) > 58) continue;
            ++disc;
            darkInDisc += Luma(content::StagePixel(Page3, x, y)) < 10;
        }
    EXPECT_LT(darkInDisc, disc * 15 / 100);
    long shown = 0, dark = 0;
    for (int frame = 200; frame < 980; frame += 20) {
        content::DrawDoeFrame(doe, 1900 + frame, frame, {0});
        for (uint32_t i = 0; i < PageBytes; ++i)
            if (Screen.Bytes[i] != 0) ++shown, dark += Luma(Screen.Bytes[i]) < 10;
    }
    ASSERT_GT(shown, 0);
    EXPECT_LT(dark, shown * 15 / 100);
    FreeObject(doe);
}

} // namespace
