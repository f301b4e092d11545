// Every write the main part's scenes make stays inside its Page, whatever the data holds: the
// unclipped scattered words at the edges, objects far too large at every angle, and the
// feedback filters with the parameters the scenes pass.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "assets/font.h"
#include "assets_fixtures.h"
#include "base/tables.h"
#include "effects/blur_zoom.h"
#include "effects/orbit_dots.h"
#include "effects/ripple_scroll.h"
#include "effects/rotozoom.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "object3d_bytes.h"
#include "show/main/main_formulas.h"
#include "show/main/word_table.h"

namespace {
// Any byte outside a page's block that no longer holds this value shows a write out of bounds.
constexpr uint8_t Guard = 0xA5;

// A Page's 64 KiB block with a block of guard bytes on either side.
struct GuardedPage {
    // Three segments: a guard block before, the page's block in the middle, and a guard block
    // after.
    std::vector<uint8_t> Bytes = std::vector<uint8_t>(3 * SegmentBytes, Guard);
    // The middle block starts at zero so that Intact can tell whether anything was written into
    // its tail beyond PageBytes.
    GuardedPage() { std::fill_n(Bytes.begin() + SegmentBytes, SegmentBytes, uint8_t{0}); }
    // The Surface starts at the middle block's first byte, so a negative offset lands in the front
    // guard and an overlong one in the back guard.
    Surface Page() { return {Bytes.data() + SegmentBytes}; }
    // Nothing was written before or after the block, nor into its hidden tail.
    testing::AssertionResult Intact() const {
        // Both guard blocks are checked in one pass, and the reported offset counts from the
        // nearest edge of the page's block.
        for (size_t i = 0; i < SegmentBytes; ++i) {
            if (Bytes[i] != Guard) return testing::AssertionFailure() << "before, at -" << i;
            if (Bytes[2 * SegmentBytes + i] != Guard)
                return testing::AssertionFailure() << "after, at +" << i;
        }
        // Only the first PageBytes bytes of the block are drawable; the rest must still be zero.
        for (size_t i = PageBytes; i < SegmentBytes; ++i)
            if (Bytes[SegmentBytes + i] != 0)
                return testing::AssertionFailure() << "in the tail, at " << i;
        return testing::AssertionSuccess();
    }
    // Only the visible PageBytes are filled, leaving the tail at zero so Intact still holds after
    // a fill.
    void Fill(uint8_t value) { std::fill_n(Bytes.begin() + SegmentBytes, PageBytes, value); }
};

// A font of every character of the word pool, each glyph a solid block.
FontRecord BlockFontRecord(uint8_t lastRow, uint8_t lastColumn) {
    // Each distinct non-space character across the pool's rows gets exactly one glyph.
    std::set<char> codes;
    for (int row = WordPoolFirst; row < WordPoolFirst + WordPoolRows; ++row)
        for (char code : WordTable[static_cast<size_t>(row)])
            if (code != ' ') codes.insert(code);
    std::vector<fixtures::GlyphSpec> glyphs;
    // Every pixel of every glyph is 7, which lets the last check spot a spilled word by that
    // value.
    for (char code : codes)
        glyphs.push_back(fixtures::MakeGlyph(static_cast<uint8_t>(code), lastColumn, lastRow,
                                             [](int, int) { return uint8_t{7}; }));
    const std::vector<uint8_t> file = fixtures::MakeFont(lastRow, glyphs);
    FontRecord font;
    font.Name = "test.fnt";
    LoadFontFromMemory(font, file.data(), file.size(), 0);
    return font;
}
} // namespace

TEST(MainBounds, UnclippedWordsAtTheEdgesStayInsideTheirPage) {
    struct Case {
        const char* Name;
        uint8_t LastRow, LastColumn;
    } fonts[] = {
        {"a font of 30 rows", 29, 14},
        {"a taller font", 120, 10},
        {"the tallest glyphs", 255, 5},
        {"wide glyphs", 37, 37},
    };
    // The scene's extremes: x = Random(319) up to 318, y = Random(169) + 2 from 2 to 170.
    const ScreenPoint places[] = {{318, 170}, {0, 170}, {318, 2}, {0, 2}, {160, 100}};
    // Every font is tried with every pool word at every extreme place.
    for (const Case& c : fonts) {
        SCOPED_TRACE(c.Name);
        const FontRecord font = BlockFontRecord(c.LastRow, c.LastColumn);
        for (int row = WordPoolFirst; row < WordPoolFirst + WordPoolRows; ++row) {
            for (const ScreenPoint place : places) {
                // A fresh page for each draw ties a failure to one word, one place and one font.
                GuardedPage page;
                DrawText(place.X, place.Y, WordTable[static_cast<size_t>(row)], font, page.Page(),
                         false, 0);
                ASSERT_TRUE(page.Intact())
                    << WordTable[static_cast<size_t>(row)] << " at " << place.X << ", " << place.Y;
            }
        }
    }
    // Not clipped: a long word at the right edge runs on into the following rows.
    GuardedPage page;
    const FontRecord font = BlockFontRecord(29, 14);
    // At x 318, the word runs past x 319.
    DrawText(318, 100, WordTable[18], font, page.Page(), false, 0);
    // With 320 bytes a row, this offset is x 20 of row 101, so the glyphs past the right edge land
    // at the left of the next rows rather than being cut off.
    EXPECT_EQ(page.Page().Bytes[101 * 320 + 20], 7);
}

TEST(MainBounds, ObjectsFarTooLargeStayInsideTheirPageAtEveryAngle) {
    // InitGraphics runs only when no LineBuffer exists yet, so running the test a second time does
    // not set it up again.
    if (LineBuffer == nullptr) InitGraphics();
    BuildObjTables();
    // Half sides of 127 and a ring of 150 pixels: far past every edge of the Page.
    Object3D cube;
    cube.Scale = 626;
    LoadObjectBytes(cube, CubeBytes(52));
    Object3D ring;
    ring.Scale = 256;
    LoadObjectBytes(ring, TorusBytes(150, 30, 16, 6));
    // The texture is a guarded page too, so the check after drawing also shows whether DrawObject
    // ever wrote into its source.
    GuardedPage texture;
    // Values run from 128 to 191, repeating every 64 bytes.
    for (uint32_t o = 0; o < PageBytes; ++o)
        texture.Page().Bytes[o] = static_cast<uint8_t>(128 + o % 64);
    // ShadingMode is global: each mode is set before drawing and put back to 0 after the loop.
    for (uint8_t mode : {uint8_t{1}, uint8_t{2}, uint8_t{8}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ShadingMode = mode;
        for (Object3D* object : {&cube, &ring}) {
            GuardedPage target;
            // All 126 angle sets are drawn into the same target without clearing it, so stray
            // writes pile up before the single check.
            for (uint32_t f = 0; f < 628; f += 5) {
                const TurnAngles a = ObjectAnglesAt(f);
                object->AngleX = a.X;
                object->AngleY = a.Y;
                object->AngleZ = a.Z;
                object->CentreX = 160;
                object->CentreY = 100;
                DrawObject(*object, target.Page(), texture.Page());
            }
            ASSERT_TRUE(target.Intact());
            ASSERT_TRUE(texture.Intact());
        }
    }
    ShadingMode = 0;
    FreeObject(cube);
    FreeObject(ring);
}

TEST(MainBounds, FeedbackFiltersWithTheScenesParametersStayInsideTheirPages) {
    // The zoom, sway and ripple formulas read these tables, so they must be built before any
    // filter runs.
    BuildTrigTables();
    BuildRippleTables();
    GuardedPage first, second;
    // The two pages start with different values, so each filter reads non-zero data from both.
    first.Fill(200);
    second.Fill(60);
    const Surface a = first.Page(), b = second.Page();
    const std::pair<const char*, std::function<void()>> filters[] = {
        {"blurs",
         [&] {
             BlurPage(a);
             DiagonalBlurPage(a);
         }},
        {"the triangles' zooms at every centre",
         [&] {
             for (uint32_t f = 0; f < 628; f += 3) {
                 const ScreenPoint centre = PolarPoint(WanderingSpin(f), 80, 70, 160, 100);
                 ZoomPage(a, b, BreathingZoom(f), static_cast<uint16_t>(centre.X),
                          static_cast<uint16_t>(centre.Y));
                 const SwayOffset sway = SwayAt(f);
                 ZoomPage(a, b, TwinZoom(f), static_cast<uint16_t>(sway.X + 160),
                          static_cast<uint16_t>(sway.Y + 100));
             }
             // An out-of-range centre of 65535 in both coordinates, then the zoom with source and
             // target swapped.
             ZoomPage(a, b, 96, 65535, 65535);
             ZoomPage(b, a, 120, 160, 100);
         }},
        {"the twin triangles at the widest sway",
         [&] {
             for (uint32_t f = 0; f < 1300; f += 7) {
                 const SwayOffset sway = SwayAt(f);
                 // A turn of 0 and a turn of about pi draw the two arrows of the pair.
                 for (double turn : {0.0, 3.14159}) {
                     FillTriangle(ArrowHead(TwinSpin(f), turn, 50, sway.X + 160, sway.Y + 100), 40,
                                  a);
                 }
             }
         }},
        {"ripples at every phase",
         [&] {
             // A step of 97 walks the whole 16-bit phase range.
             for (uint32_t phase = 0; phase < 65536; phase += 97)
                 RippleCopy(static_cast<uint16_t>(phase), a, b);
         }},
        {"the wavy cross",
         [&] {
             // At 158 and 314 the centre's y reads far below the page, and at 40000 and 70000 the
             // angle and the phase wrap.
             for (uint32_t t : {0u, 158u, 314u, 40000u, 70000u}) {
                 const WavyView v = WavyCrossAt(t);
                 WavyRotoZoom(b, a, v.Angle, v.Scale, v.CentreX, v.CentreY, v.Phase);
             }
         }},
        {"the water",
         [&] {
             for (int32_t phase : {10000, -4, 0, 2000000}) {
                 const WaterView v = WaterViewAt(phase, static_cast<uint32_t>(phase));
                 RotoZoom(b, a, v.Angle, v.Scale, v.CentreX, v.CentreY);
             }
         }},
        {"the wedges, for every row",
         [&] {
             // Row / 32 goes from 0 up to 63 / 32, past 1.0, where the wedges have already met at
             // the centre.
             for (int row = 0; row < 64; ++row)
                 for (const ScreenTriangle& w : ClosingWedges(row / 32.0))
                     FillTriangle(w, 0, a);
         }},
    };
    // The pages are never reset between filters, so each filter runs on whatever the earlier ones
    // left, and the guards are checked after each.
    for (const auto& [name, run] : filters) {
        run();
        EXPECT_TRUE(first.Intact()) << name;
        EXPECT_TRUE(second.Intact()) << name;
    }
}
