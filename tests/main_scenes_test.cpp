// The main part's scenes run in-process on small modules and data built in code: what a pass
// draws and keeps, the order of its steps across passes, and what Esc does at a scene's start.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <numbers>
#include <vector>

#include "assets/font.h"
#include "assets_fixtures.h"
#include "base/data_files.h"
#include "base/random.h"
#include "base/tables.h"
#include "effects/palette_effects.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "object3d_bytes.h"
#include "platform/platform.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/main/main_locals.h"
#include "show/main/word_table.h"
#include "show/show_state.h"
#include "sound/music.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace {
// Called at every frame end, right after the frame is counted: the test's look at the show.
std::function<void()> OnFrame;
void CountAndLook() {
    CountFrame();
    if (OnFrame) OnFrame();
}

// A module of 66 plain orders of one pattern, one row a tick (a row is 1.4 frames), with
// Channel 2 notes of the given volumes on the given rows.
TestModule SceneModule(const std::vector<std::pair<int, int>>& accents = {}) {
    TestModule module;
    module.Speed = 1;
    module.Tempo = 125;
    module.Orders.assign(66, 0);
    std::vector<TestCell> cells;
    for (const auto& [row, volume] : accents)
        cells.push_back({row, 2, 0x40, 1, volume});
    module.Patterns = {cells};
    return module;
}

std::vector<uint8_t> PlainPicture(uint8_t value) {
    return fixtures::MakePcx(0, 0, 319, 199,
                             fixtures::EncodeRuns(std::vector<uint8_t>(320 * 200, value)));
}

// A font whose every glyph the word table needs is a solid block of colour 9, Rows tall and
// Columns wide.
std::vector<uint8_t> BlockFont(uint8_t lastRow, uint8_t lastColumn) {
    std::vector<fixtures::GlyphSpec> glyphs;
    const std::string_view codes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char code : codes)
        glyphs.push_back(fixtures::MakeGlyph(static_cast<uint8_t>(code), lastColumn, lastRow,
                                             [](int, int) { return uint8_t{9}; }));
    return fixtures::MakeFont(lastRow, glyphs);
}

// The show as the main part runs it, on a module and data files of the test's making: the
// Pages, the frame count, the player at Position, keys allowed.
class MainScenes : public ::testing::Test {
  protected:
    std::filesystem::path Dir;
    ModuleHandle* Module = nullptr;
    MainLocals Main;

    using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
    void Start(const TestModule& module, int position, const Files& files = {}) {
        Start(BuildS3m(module), position, files);
    }
    void Start(const std::vector<uint8_t>& module, int position, const Files& files = {}) {
        ResetShow();
        Main = MainLocals{};
        Dir = FreshFolder("main-scenes");
        WriteFile(Dir / "just.s3m", module);
        for (const auto& [name, bytes] : files)
            WriteFile(Dir / name, bytes);
        DataDirectory = Dir;
        BuildTrigTables();
        BuildObjTables();
        InitGraphics();
        SoundSettings = SoundConfig{};
        SoundSettings.Device = DeviceNoSound;
        SoundInit();
        HookKeyboard();
        AllowEscape = true;
        SetFrameCallback(CountAndLook);
        Module = ModuleLoad("just.s3m", S3mPlayer);
        ModulePlay(Module, 0);
        PlayerSetPosition(Player, position);
        FrameCount = 0;
    }

    void TearDown() override { Stop(); }

    // Everything Start began, undone; the show's state as the program starts.
    void Stop() {
        if (Dir.empty()) return;
        OnFrame = nullptr;
        ScriptEscKeys({});
        ModuleStop(Module);
        ModuleFree(Module);
        Module = nullptr;
        SetFrameCallback(nullptr);
        SoundClose();
        UnhookKeyboard();
        DoneGraphics();
        FreeObject(Main.TroxObject);
        FreeObject(Main.TabletObject);
        FreeObject(Main.KnotObject);
        ResetShow();
        DataDirectory = ".";
        std::filesystem::remove_all(Dir);
        Dir.clear();
    }

    static void PressEsc() { KeyboardFilter(EscScanCode); }
    // Esc arrives as the frame After frames from now ends.
    static void EscAfter(uint64_t after) { ScriptEscKeys({FramesShown + after - 1}); }

    static uint8_t ScreenAt(ScreenPoint p) { return Screen.Bytes[p.Y * 320 + p.X]; }
};
} // namespace

TEST_F(MainScenes, TwinTrianglesTakeTheirColoursFromChannel2sMeter) {
    struct Case {
        const char* Name;
        int Volume; // of a note on channel 2 at row 0; -1 none
        uint8_t Grey;
        uint8_t Colour; // of the first triangle
    } cases[] = {
        {"silent", -1, 0, 32},
        {"loud", 48, 48, 56},
        // A full-volume note: the background shows the brightest grey, not the DAC's wrap.
        {"full", 64, 63, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(SceneModule(c.Volume < 0 ? std::vector<std::pair<int, int>>{}
                                       : std::vector<std::pair<int, int>>{{0, c.Volume}}),
              9);
        std::array<Rgb6, 256> dac{};
        std::vector<uint8_t> screen;
        OnFrame = [&] {
            dac = Dac;
            screen.assign(Screen.Bytes, Screen.Bytes + PageBytes);
        };
        PressEsc(); // one pass
        TwinTriangles(Main);
        ASSERT_EQ(FramesShown, 1u);
        EXPECT_EQ(Main.BarLevel, c.Volume < 0 ? 0 : c.Volume);
        EXPECT_EQ(dac[0], (Rgb6{c.Grey, c.Grey, c.Grey}));
        const unsigned level = std::min<unsigned>(Main.BarLevel, 63);
        for (unsigned i = 0; i < 64; ++i) {
            auto blend = [&](unsigned from, unsigned to) {
                return static_cast<uint8_t>((from * (63 - level) + to * level) / 64);
            };
            const Rgb6 from{63, static_cast<uint8_t>(63 - i), 0};
            const Rgb6 to{static_cast<uint8_t>(63 - i), static_cast<uint8_t>(63 - i), 63};
            ASSERT_EQ(dac[i + 1],
                      (Rgb6{blend(from.R, to.R), blend(from.G, to.G), blend(from.B, to.B)}))
                << i;
        }
        // The two arrow heads on the cleared page, about the centre: the first towards the
        // spin angle, the second opposite in colour 16.
        const ScreenPoint first = PolarPoint(Main.SpinAngle, 25, 25, 160, 100);
        const ScreenPoint second = PolarPoint(Main.SpinAngle - std::numbers::pi, 25, 25, 160, 100);
        EXPECT_EQ(screen[static_cast<size_t>(first.Y * 320 + first.X)], c.Colour);
        EXPECT_EQ(screen[static_cast<size_t>(second.Y * 320 + second.X)], 16);
        // The clean-up leaves a black, cleared display.
        EXPECT_EQ(Dac[0], (Rgb6{0, 0, 0}));
        EXPECT_EQ(ScreenAt(first), 0);
        Stop();
    }
}

TEST_F(MainScenes, TheSwayBeginsAfterPosition14AndMovesTheTrianglesFromTheNextPass) {
    Start(SceneModule(), 14);
    struct Pass {
        uint16_t Position;
        uint32_t Frame; // FrameCount during the pass
        int16_t SwayX, SwayY;
        uint32_t SwayStart;
    };
    std::vector<Pass> passes;
    OnFrame = [&] {
        passes.push_back(
            {Main.Info->Position, FrameCount - 1, Main.SwayX, Main.SwayY, Main.SwayStart});
    };
    EscAfter(100); // position 15 begins after 64 rows, about 90 frames
    TwinTriangles(Main);
    ASSERT_EQ(passes.size(), 100u);
    size_t firstSwayed = 0;
    while (firstSwayed < passes.size() && passes[firstSwayed].Position == 14) {
        const Pass& p = passes[firstSwayed];
        EXPECT_EQ(p.SwayX, 0);
        EXPECT_EQ(p.SwayY, 0);
        EXPECT_EQ(p.SwayStart, p.Frame);
        ++firstSwayed;
    }
    ASSERT_GT(firstSwayed, 80u);
    ASSERT_LT(firstSwayed + 2, passes.size());
    // The pass before the first at position 15 left the centre at (160, 100), where that pass
    // draws; it then sets the sway of one frame, and the next pass draws there.
    const uint32_t start = passes[firstSwayed - 1].SwayStart;
    for (size_t k = firstSwayed; k < passes.size(); ++k) {
        const Pass& p = passes[k];
        EXPECT_EQ(p.Position, 15);
        EXPECT_EQ(p.SwayStart, start);
        const SwayOffset expected = SwayAt(p.Frame - start);
        EXPECT_EQ(p.SwayX, expected.X) << k;
        EXPECT_EQ(p.SwayY, expected.Y) << k;
    }
    EXPECT_EQ(passes[firstSwayed].SwayX, 1); // SinTable[2] div 4
    EXPECT_EQ(passes[firstSwayed].SwayY, 1); // SinTable[3] div 6
}

TEST_F(MainScenes, ASwayedCentreMovesTheZoomAtOnceAndTheTrianglesFromTheNextPass) {
    // The scene begins past position 14 with its sway 100 frames old: the first pass draws at
    // the centre the set-up left, the second where the first pass's sway put it.
    Start(SceneModule(), 15);
    FrameCount = 1000;
    Main.SwayStart = 900;
    std::vector<std::vector<uint8_t>> screens;
    std::vector<double> angles;
    OnFrame = [&] {
        screens.emplace_back(Screen.Bytes, Screen.Bytes + PageBytes);
        angles.push_back(Main.SpinAngle);
    };
    EscAfter(2);
    TwinTriangles(Main);
    ASSERT_EQ(screens.size(), 2u);
    const SwayOffset first = SwayAt(100);
    ASSERT_GT(std::abs(first.X), 40); // far enough to tell the places apart
    const ScreenPoint centres[2] = {
        {160, 100}, {static_cast<int16_t>(160 + first.X), static_cast<int16_t>(100 + first.Y)}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto at = [&](double angle) {
            const ScreenPoint p = PolarPoint(angle, 25, 25, centres[k].X, centres[k].Y);
            return screens[k][static_cast<size_t>(p.Y * 320 + p.X)];
        };
        EXPECT_EQ(at(angles[k]), 32);
        EXPECT_EQ(at(angles[k] - std::numbers::pi), 16);
    }
}

TEST_F(MainScenes, AKeyAtTheKnotsStartDrawsItOnceThenReleasesIt) {
    Start(SceneModule(), 40);
    Main.KnotObject.FileName = "knot.o3d";
    Main.KnotObject.Scale = 70;
    LoadObjectBytes(Main.KnotObject, TorusBytes(200, 70, 24, 10));
    for (uint32_t o = 0; o < PageBytes; ++o)
        Page3.Bytes[o] = static_cast<uint8_t>(1 + o % 15); // the stone map, colours 1..15
    ShadingMode = 2;
    PressEsc();
    Knot(Main);
    EXPECT_EQ(FramesShown, 1u);
    // The knot, blurred, around the centre of the Screen; the rest black.
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (Screen.Bytes[y * 320 + x] != 0) {
                ++lit;
                EXPECT_LT(std::abs(x - 160), 90);
                EXPECT_LT(std::abs(y - 100), 90);
            }
    EXPECT_GT(lit, 2000);
    EXPECT_TRUE(Main.KnotObject.Vertices.empty());
    EXPECT_TRUE(Main.KnotObject.Faces.empty());
    EXPECT_TRUE(Main.KnotObject.Rotated.empty());
}

TEST_F(MainScenes, ScatteredWordsStartFromSeed10AndThePreviousFetch) {
    // State 10 after N draws.
    auto seedAfter = [](int draws) {
        uint32_t seed = 10;
        for (int k = 0; k < draws; ++k)
            seed = seed * 134775813u + 1u;
        return seed;
    };
    struct Case {
        const char* Name;
        uint32_t SeedBefore;
        uint16_t PreviousPosition; // of the knot's last fetch; the music is at position 45
        int16_t Chance;
        bool Word;
    } cases[] = {
        {"after the knot", 0, 45, 320, true},
        {"whatever the generator held", 12345, 45, 320, true},
        // The chance comes from the fetch before this pass's own: none at position 40 row 0.
        {"after a fetch at position 40", 0, 40, 0, false},
    };
    std::vector<uint8_t> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(SceneModule(), 45, {{"qim.fnt", BlockFont(11, 5)}});
        Main.MainFont.Name = "qim.fnt";
        LoadFont(Main.MainFont, 0);
        PlayerGetInfo(Player, Main.Info); // as the knot's last pass left it
        Main.Info->Position = c.PreviousPosition;
        FrameCount = 14676; // the scene begins with the music well under way
        ClearPage(Screen);
        RandomSeed = c.SeedBefore;
        PressEsc();
        ScatteredWords(Main);
        EXPECT_EQ(FramesShown, 1u);
        EXPECT_EQ(Main.WordChance, c.Chance);
        EXPECT_EQ(Main.Info->Position, 45);
        // r, then x, y and the word only when one is drawn.
        EXPECT_EQ(RandomSeed, seedAfter(c.Word ? 4 : 1));
        int left = 320, top = 200;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (Screen.Bytes[y * 320 + x] != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        if (c.Word) {
            // Table row 34 at (104, 48): its blocks smeared two pixels up and left by the
            // diagonal blur's two half-passes, and ending where its width says.
            EXPECT_EQ(left, 102);
            EXPECT_EQ(top, 46);
            const int right = 104 + TextWidth(WordTable[34], Main.MainFont) - 2;
            EXPECT_NE(Screen.Bytes[53 * 320 + right - 1], 0);
            EXPECT_EQ(Screen.Bytes[53 * 320 + right + 3], 0);
            if (first.empty())
                first.assign(Screen.Bytes, Screen.Bytes + PageBytes);
            else
                EXPECT_TRUE(std::equal(first.begin(), first.end(), Screen.Bytes));
        } else {
            EXPECT_EQ(left, 320); // nothing drawn
        }
        FreeFont(Main.MainFont);
        Stop();
    }
}

TEST_F(MainScenes, TheWaterRetintsAndTheObjectsSwitchAtRows27And59) {
    Start(SceneModule(), 50, {{"abst3.pcx", PlainPicture(10)}, {"water4.pcx", PlainPicture(5)}});
    // The tablet: a cube over the centre at every angle. The trox object: nothing to draw,
    // so that the water shows through the centre while it is the one drawn.
    Main.TabletObject.Scale = 326;
    LoadObjectBytes(Main.TabletObject, CubeBytes(40));
    Main.TroxObject.Scale = 626;
    LoadObjectBytes(Main.TroxObject, ObjectBytes({{0, 0, 0}}, {}));
    struct Pass {
        uint16_t Row;
        uint32_t Seed;
        int32_t TurnPhase;
        uint8_t Centre;
    };
    std::vector<Pass> passes;
    OnFrame = [&] {
        // Frames end at the pass's WaitRetrace, before the Screen copy: Page1 is this pass.
        passes.push_back(
            {Main.Info->Row, RandomSeed, Main.TurnPhase, Page1.Bytes[100 * 320 + 160]});
    };
    RandomSeed = 77;
    FrameCount = 16306; // the scene begins with the music well under way
    EscAfter(86);       // past row 59, before the next pattern (a row is 1.4 frames)
    TwoObjects(Main);
    ASSERT_EQ(passes.size(), 86u);
    ASSERT_GE(passes.back().Row, 60);
    EXPECT_EQ(ShadingMode, 1);

    uint32_t seed = 77;
    int32_t phase = 10000;
    int16_t last = 1;
    int retints = 0;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.Row);
        const int16_t direction = p.Row >= 27 && p.Row <= 58 ? -1 : 1;
        if (direction != last) {
            for (int k = 0; k < 3; ++k)
                seed = seed * 134775813u + 1u;
            ++retints;
            last = direction;
        }
        EXPECT_EQ(p.Seed, seed);
        phase += 4 * direction;
        EXPECT_EQ(p.TurnPhase, phase);
        if (direction < 0)
            EXPECT_EQ(p.Centre, 5); // the water
        else
            EXPECT_GE(p.Centre, 64); // the tablet's Gouraud ramp
    }
    EXPECT_EQ(retints, 2);
}

TEST_F(MainScenes, OnTheDefaultMusicTheColoursPulseWithTheAccents) {
    // Channel 2's accents through the triangles and the greeting: full-volume hits and quiet
    // ghost notes, and the colours that follow them.
    struct Case {
        const char* Name;
        void (*Scene)(MainLocals&);
        int Position;
        uint8_t Colour; // a DAC entry the meter drives
    } cases[] = {
        {"twin triangles", TwinTriangles, 9, 0},     // the grey background
        {"rippling greets", RipplingGreets, 20, 16}, // the brightest glyph colour
    };
    const std::filesystem::path data = DefaultShowData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(ReadFile(data / "just.s3m"), c.Position, {{"qim.fnt", ReadFile(data / "qim.fnt")}});
        std::vector<uint16_t> bars;
        std::vector<uint8_t> greens;
        OnFrame = [&] {
            bars.push_back(Main.BarLevel);
            greens.push_back(Dac[c.Colour].G);
        };
        EscAfter(420); // six seconds
        c.Scene(Main);
        ASSERT_GE(bars.size(), 420u); // and the greeting's clean-up frame
        int hits = 0, ghosts = 0;
        for (size_t k = 1; k < bars.size(); ++k) {
            if (bars[k] >= 56 && bars[k - 1] < bars[k]) ++hits;
            if (bars[k] > bars[k - 1] + 8 && bars[k] <= 40) ++ghosts;
        }
        // A backbeat: a hit every 1.3 seconds, ghost notes between.
        EXPECT_GE(hits, 4);
        EXPECT_GE(ghosts, 2);
        const auto [low, high] = std::minmax_element(greens.begin(), greens.end());
        EXPECT_GE(*high - *low, 24);
        if (c.Scene == RipplingGreets) FreeFont(Main.MainFont);
        Stop();
    }
}

TEST(MainWordTable, EveryWordIsSpelledInTheMainFontAndFitsAcrossTheScreen) {
    FontRecord font;
    font.Name = "qim.fnt";
    const std::vector<uint8_t> file = ReadFile(DefaultShowData() / "qim.fnt");
    LoadFontFromMemory(font, file.data(), file.size(), 0);
    for (const std::string_view word : WordTable) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(word.empty());
        for (char c : word) {
            Glyph glyph;
            if (c == ' ') continue;
            EXPECT_TRUE(FindGlyph(font, static_cast<uint8_t>(c), glyph)) << c;
        }
        EXPECT_LE(TextWidth(word, font), 320);
    }
    // The greeting: its words in capitals, as the greeting shows them.
    for (int row = 0; row < GreetingRows; ++row)
        for (char c : WordTable[static_cast<size_t>(row)])
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << row;
}
