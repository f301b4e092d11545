// The closing part: the credits' line range and rows, the picture's tone during the scroll,
// the credit lines and title lines on the 640 x 480 screen, and the credits in the show's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/font.h"
#include "assets_fixtures.h"
#include "graphics/display.h"
#include "graphics/vesa.h"
#include "show/closing/closing_formulas.h"
#include "show/closing/credit_lines.h"
#include "show/closing/credits_drawing.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

using fixtures::GlyphSpec;
using fixtures::MakeFont;
using fixtures::MakeGlyph;

TEST(ClosingCredits, LineRangeAndRowsAtTheEdgeCases) {
    struct Case {
        uint16_t ScrollPos;
        int First, Last;       // lines drawn (none when Last < First)
        int FirstTop, LastTop; // their top rows
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0},         // nothing yet
        {44, 1, 0, 0, 0},        // nothing yet
        {45, 1, 1, 480, 480},    // line 1 just below the screen
        {90, 1, 2, 435, 480},    // line 1 at 435, line 2 entering
        {519, 1, 11, 6, 456},    // every line so far still on
        {520, 1, 11, 5, 455},    // FirstLine from the formula, still 1
        {600, 1, 13, -75, 465},  // (600 - 520) div 45 is 1
        {609, 1, 13, -84, 456},  // line 1 drawn for the last time, at -84
        {610, 2, 13, -40, 455},  // and then no more
        {2720, 48, 60, -80, 460} // the last pass: line 48 above the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ScrollPos);
        const CreditLineRange range = CreditLinesAt(c.ScrollPos);
        EXPECT_EQ(range.First, c.First);
        EXPECT_EQ(range.Last, c.Last);
        if (c.Last < c.First) continue;
        EXPECT_EQ(CreditLineTop(c.First, c.ScrollPos), c.FirstTop);
        EXPECT_EQ(CreditLineTop(c.Last, c.ScrollPos), c.LastTop);
    }
}

TEST(ClosingCredits, EveryLineIsDrawnFromRow480UpToRowMinus84AndNeverElse) {
    for (int scroll = 0; scroll <= 2720; ++scroll) {
        const auto scrollPos = static_cast<uint16_t>(scroll);
        const CreditLineRange range = CreditLinesAt(scrollPos);
        for (int n = 1; n <= 62; ++n) {
            const int top = CreditLineTop(n, scrollPos);
            const bool drawn = n >= range.First && n <= range.Last;
            ASSERT_EQ(drawn, top >= -84 && top <= 480)
                << "line " << n << " at ScrollPos " << scroll << ", top " << top;
        }
    }
    // The table runs out only after the last pass.
    EXPECT_LE(CreditLinesAt(2720).Last, CreditRowCount);
}

TEST(ClosingCredits, PictureRisesInGreyThenTakesItsColour) {
    struct Case {
        uint16_t ScrollPos;
        PictureTone Tone;
    };
    const Case cases[] = {
        {0, {true, 0, 0}},    {1, {true, 0, 0}},     {2, {true, 0, 1}},    {126, {true, 0, 63}},
        {127, {false, 0, 0}}, {128, {true, 0, 63}},  {129, {true, 2, 63}}, {254, {true, 252, 63}},
        {255, {false, 0, 0}}, {2720, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ScrollPos);
        const PictureTone tone = CreditsPictureTone(c.ScrollPos);
        EXPECT_EQ(tone.Set, c.Tone.Set);
        if (!c.Tone.Set) continue;
        EXPECT_EQ(tone.Saturation, c.Tone.Saturation);
        EXPECT_EQ(tone.Brightness, c.Tone.Brightness);
    }
}

namespace {
constexpr int FixtureRows = 30;
constexpr int FixtureColumns = 20; // each glyph advances the pen 21 pixels
constexpr uint8_t FixtureBase = 239;

uint8_t FixturePixel(int col, int row) {
    return static_cast<uint8_t>(1 + (col + 3 * row) % 16);
}

// A font with a 20 x 30 glyph for every printable character but the space, so that the long
// credit lines are wider than the column right of the picture.
FontRecord WideFont() {
    std::vector<GlyphSpec> glyphs;
    for (int code = 33; code < 127; ++code)
        glyphs.push_back(MakeGlyph(static_cast<uint8_t>(code), FixtureColumns - 1, FixtureRows - 1,
                                   FixturePixel));
    const std::vector<uint8_t> file = MakeFont(FixtureRows - 1, glyphs);
    FontRecord font;
    font.Name = "wide.fnt";
    LoadFontFromMemory(font, file.data(), file.size(), FixtureBase);
    return font;
}

uint8_t& ScreenAt(int x, int y) {
    return VesaMemory[static_cast<size_t>(y) * VesaWidth + static_cast<size_t>(x)];
}

constexpr uint8_t Untouched = 7;

class ClosingScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        VesaGranularityKb = 64;
        CurrentBank = 0;
        InitVesa();
        VesaMemory.fill(Untouched);
    }
};
} // namespace

TEST_F(ClosingScreen, CreditLinesAcrossTheEdgesShowOnlyTheirVisibleRows) {
    const FontRecord font = WideFont();
    // Line 31 ("THE QUIET ORBIT", 15 characters, 293 pixels) with its top at row -20, line 42
    // ("BRASS LANTERN") with its top at row 475; both run past column 639.
    const uint16_t scrollPos = 45 * 31 + 500;
    ASSERT_EQ(CreditLineTop(31, scrollPos), -20);
    ASSERT_EQ(CreditLineTop(42, scrollPos), 475);
    DrawCreditLines(scrollPos, font);

    // Every pixel written lies in the on-screen part of a line's box.
    struct Box {
        int Left, Top, Width;
    };
    std::vector<Box> boxes;
    const CreditLineRange range = CreditLinesAt(scrollPos);
    for (int n = range.First; n <= range.Last; ++n) {
        const std::string_view text = CreditLines[static_cast<size_t>(n - 1)];
        const int width = TextWidth(text, font);
        boxes.push_back({CentredTextX(530, width), CreditLineTop(n, scrollPos), width});
    }
    for (int y = 0; y < VesaHeight; ++y)
        for (int x = 0; x < VesaWidth; ++x) {
            if (ScreenAt(x, y) == Untouched) continue;
            const bool inALine = std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
                return y >= box.Top && y < box.Top + FixtureRows && x >= box.Left &&
                       x < box.Left + box.Width;
            });
            ASSERT_TRUE(inALine) << "pixel (" << x << ", " << y << ") written";
        }

    // The top line shows its glyph rows 20..29 in screen rows 0..9, the bottom line its rows
    // 0..4 in screen rows 475..479, each where the whole line would have them.
    const int left31 = CentredTextX(530, TextWidth("THE QUIET ORBIT", font));
    const int left42 = CentredTextX(530, TextWidth("BRASS LANTERN", font));
    EXPECT_EQ(left31, 530 - 293 / 2);
    for (int col = 0; col < FixtureColumns; ++col) {
        for (int row = 20; row < FixtureRows; ++row)
            ASSERT_EQ(ScreenAt(left31 + col, row - 20), FixtureBase + FixturePixel(col, row))
                << col << ", " << row;
        for (int row = 0; row < 5; ++row)
            ASSERT_EQ(ScreenAt(left42 + col, 475 + row), FixtureBase + FixturePixel(col, row))
                << col << ", " << row;
    }
    // The part of the long lines past column 639 is dropped, not carried to the next row.
    for (int y = 0; y < VesaHeight; ++y)
        ASSERT_EQ(ScreenAt(0, y), Untouched) << y;
}

TEST_F(ClosingScreen, TitleLinesAreCentredOnColumn320AsABlock) {
    const FontRecord font = WideFont();
    DrawTitleLines(font);
    struct Case {
        const char* Text;
        int Width; // glyphs of 21 pixels, spaces of 10
        int Left, Top;
    };
    const Case cases[] = {
        {"\"TROX\"", 6 * 21, 320 - 63, 180},
        {"Copyright 1996 Zembre", 19 * 21 + 2 * 10, 320 - 209, 225},
        {"All Rights Reserved", 17 * 21 + 2 * 10, 320 - 188, 270},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TitleLines[i], c.Text);
        EXPECT_EQ(TextWidth(c.Text, font), c.Width);
        // The glyphs' first and last columns, on the line's first row.
        int first = VesaWidth, last = -1;
        for (int x = 0; x < VesaWidth; ++x)
            if (ScreenAt(x, c.Top) != Untouched) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        EXPECT_EQ(first, c.Left);
        EXPECT_EQ(last, c.Left + c.Width - 2); // the blank column after the last glyph
        EXPECT_EQ(ScreenAt(c.Left, c.Top - 1), Untouched);
        EXPECT_NE(ScreenAt(c.Left, c.Top + FixtureRows - 1), Untouched);
        EXPECT_EQ(ScreenAt(c.Left, c.Top + FixtureRows), Untouched);
    }
}

TEST(ClosingCredits, EveryCreditLineFitsRightOfThePictureInTheShowsFont) {
    FontRecord font;
    font.Name = "qim.fnt";
    const std::vector<uint8_t> file = ReadFile(DefaultShowData() / "qim.fnt");
    LoadFontFromMemory(font, file.data(), file.size(), 239);
    // The picture fades to black towards column 420; the credits stay between it and the edge.
    for (const std::string_view text : CreditLines) {
        const int left = CentredTextX(530, TextWidth(text, font));
        EXPECT_GE(left, 420) << text;
        EXPECT_LE(left + TextWidth(text, font), 640) << text;
        // Only characters the font has, or spaces.
        for (const char ch : text) {
            Glyph glyph;
            EXPECT_TRUE(ch == ' ' || FindGlyph(font, static_cast<uint8_t>(ch), glyph))
                << "'" << ch << "' in " << text;
        }
    }
    for (const std::string_view text : TitleLines) {
        const int left = CentredTextX(320, TextWidth(text, font));
        EXPECT_GE(left, 0) << text;
        EXPECT_LE(left + TextWidth(text, font), 640) << text;
    }
}
