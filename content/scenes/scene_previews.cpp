// Contact sheets of the scenes as the show draws them with the default set.
#include "content/scenes/scene_previews.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes/main_and_closing_scenes.h"
#include "content/scenes/opening_scenes.h"
#include "content/scenes/stage.h"
#include "engine3d/object3d.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/capture/png_file.h"
#include "show/main/main_locals.h"
#include "show/main/word_table.h"
#include "show/opening/opening_locals.h"

namespace content {
namespace {

// The show's frame count a little after the music reaches opening position 6, where the doe
// scene begins (the angles follow the frame count since the music started).
constexpr uint32_t DoeSceneStart = 1900;

void WriteSheet(const std::filesystem::path& path, const std::vector<RgbImage>& frames) {
    if (!WritePng(path, ContactSheet(frames, 2)))
        throw std::runtime_error("cannot write " + path.string());
}

// The main part's greeting and the pool its scattered words are drawn from, as the show holds
// them.
std::vector<std::string> WordRows(int first, int count) {
    std::vector<std::string> words;
    for (int row = first; row < first + count; ++row)
        words.emplace_back(WordTable[static_cast<size_t>(row)]);
    return words;
}

// Scene 6's set-up as the show runs it, or (Lit) scene 7's after it, with the mask loaded.
void SetUpMaskScene(OpeningLocals& opening, bool lit) {
    SetUpMaskBehindShutter(opening);
    if (lit) SetUpLitMask(opening);
    LoadStageObject(opening.MaskObject, "mask.o3d");
}

} // namespace

void WriteScenePreviews(const std::filesystem::path& dir) {
    OpenStage();
    std::vector<RgbImage> frames;
    OpeningLocals opening;

    // Opening scene 2: the strip from its start to its end, the seam between the two pages
    // crossing the screen at every phase of the four-pixel copy.
    ProvideStageFiles({"trox2.pcx", "font4.fnt"});
    SetUpTitleScroll(opening);
    for (const int scroll : {-200, 0, 101, 163, 242, 318}) {
        DrawTitleScrollFrame(static_cast<int16_t>(scroll));
        frames.push_back(CaptureStage());
    }
    WriteSheet(dir / "scene-title-scroll.png", frames);

    // Opening scene 3: the logo alone, with "An", and with both words.
    frames.clear();
    ProvideStageFiles({"zembre.pcx"});
    SetUpLogo(opening);
    for (const auto& [an, production] :
         {std::pair{false, false}, {true, false}, {true, true}, {false, true}}) {
        DrawLogoFrame(opening.OpeningFont, an, production);
        frames.push_back(CaptureStage());
    }
    WriteSheet(dir / "scene-logo.png", frames);

    // Opening scene 4: the doe under the logo, while the logo flies away, and alone.
    frames.clear();
    Object3D doe;
    SetUpDoeScene(doe);
    const std::pair<int32_t, int> doeFrames[] = {{150, 128}, {260, 128}, {340, 60},
                                                 {520, 0},   {700, 0},   {860, 0}};
    for (const auto& [sceneFrame, zoom] : doeFrames) {
        DrawDoeFrame(doe, DoeSceneStart + static_cast<uint32_t>(sceneFrame), sceneFrame, {zoom});
        frames.push_back(CaptureStage());
    }
    FreeObject(doe);
    WriteSheet(dir / "scene-doe.png", frames);

    // Opening scenes 6 and 7: the mask across its swing, environment-mapped, then lit.
    ProvideStageFiles({"wiz64.pcx", "phong161.pcx", "stone2.pcx"});
    for (const bool lit : {false, true}) {
        frames.clear();
        SetUpMaskScene(opening, lit);
        for (uint32_t t : {0u, 105u, 157u, 262u, 366u, 471u}) {
            DrawMaskFrame(opening, t, lit);
            frames.push_back(CaptureStage());
        }
        ReleaseMaskScenes(opening);
        WriteSheet(dir / (lit ? "scene-mask-lit.png" : "scene-mask.png"), frames);
    }
    // The mask building up face by face through its order position (FaceFraction Row / 63),
    // behind the opening shutter in scene 6 (left) and lit in scene 7 (right), a row about every
    // five frames.
    frames.clear();
    for (const int row : {6, 16, 26, 36, 46, 56}) {
        for (const bool lit : {false, true}) {
            SetUpMaskScene(opening, lit);
            DrawMaskFrame(opening, static_cast<uint32_t>(300 + 5 * row), lit, row / 63.0);
            frames.push_back(CaptureStage());
            ReleaseMaskScenes(opening);
        }
    }
    WriteSheet(dir / "scene-mask-build.png", frames);

    // Main scene 8: each object turning, in Gouraud shading (left) and with the alternating
    // colour banks from position 55 on (right).
    MainLocals main;
    ProvideStageFiles({"abst3.pcx", "water4.pcx", "qim.fnt"});
    for (const char* name : {"trox.o3d", "tablet.o3d"}) {
        frames.clear();
        Object3D object;
        ClearPage(Page1);
        ClearPage(Page2);
        ClearPage(Page3);
        SetUpTwoObjects(main);
        // One of the darker random tints the scene gives the water at rows 27 and 59.
        SetPaletteTint(64, 26, 16, 30, 0);
        LoadStageObject(object, name);
        for (uint32_t f : {0u, 20u, 40u, 150u, 265u, 600u}) {
            for (const bool mode8 : {false, true}) {
                DrawObjectsFrame(object, f, mode8);
                frames.push_back(CaptureStage());
            }
        }
        FreeObject(object);
        WriteSheet(dir / ("scene-objects-" + std::filesystem::path(name).stem().string() + ".png"),
                   frames);
    }

    // Main scene 3: each greeting word rippling with its trail, the colour pulse loud and quiet.
    frames.clear();
    SetUpRipplingGreets(main);
    uint16_t frame = 0;
    for (const std::string& word : WordRows(0, 5)) {
        for (int i = 0; i < 40; ++i, ++frame)
            DrawGreetsFrame(main.MainFont, word, frame, frame % 10 < 3 ? 63 : 8);
        frames.push_back(CaptureStage());
    }
    for (int i = 0; i < 30; ++i, ++frame)
        DrawGreetsFrame(main.MainFont, "", frame, 8);
    frames.push_back(CaptureStage());
    WriteSheet(dir / "scene-greets.png", frames);

    // Main scene 7: the scattered words streaking, after a few passes and after many.
    frames.clear();
    ClearPage(Page1);
    SetUpScatteredWords(main);
    const std::vector<std::string> pool = WordRows(WordPoolFirst, WordPoolRows);
    for (int pass = 1; pass <= 120; ++pass) {
        DrawScatteredWordsPass(main.MainFont, pool);
        if (pass == 3 || pass == 12 || pass == 40 || pass == 120) frames.push_back(CaptureStage());
    }
    WriteSheet(dir / "scene-words.png", frames);

    // The closing credits over the picture, then the title page.
    frames.clear();
    for (const int pos : {200, 700, 1300, 1700, 2250}) {
        DrawCreditsFrame(static_cast<uint16_t>(pos));
        frames.push_back(CaptureStage());
    }
    DrawClosingTitle();
    frames.push_back(CaptureStage());
    WriteSheet(dir / "scene-credits.png", frames);
    InitGraphics();
    CloseStage();
}

} // namespace content
