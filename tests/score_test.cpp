// The score of the show from the outside: where every scene begins and ends on the default
// data, what Esc does to the scenes after it, and seeking.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "show/programme.h"
#include "sound/module_player.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace {
using EndTest = std::function<bool(unsigned position, unsigned row)>;

struct PlayedRow {
    unsigned Position = 0;
    unsigned Row = 0;
};

// The position and row heard at every frame of Module, stepping the player 630 samples (1/70 s
// at 44100 Hz) a frame from its start, as the show plays it.
std::vector<PlayedRow> HeardRows(const std::string& module, bool setPosition, size_t frames) {
    ModuleData data;
    data.Name = module;
    data.Bytes = ReadFile(DefaultShowData() / module);
    data.Cells = ReadS3mCells(data.Bytes);
    ModulePlayer player(44100);
    EXPECT_TRUE(player.Play(data)) << module;
    if (setPosition) player.SetPosition(0);
    std::vector<PlayedRow> rows;
    std::vector<int16_t> mixed(2 * 630);
    for (size_t k = 0; k < frames; ++k) {
        const PlayerInfoRecord state = player.StateAt(630 * k).State;
        rows.push_back({state.Position, state.Row});
        player.Mix(mixed.data(), 630);
    }
    return rows;
}

struct Timed {
    std::vector<TimelineScene> Scenes;
    std::string Output;
};

// Runs the default show offline with Arguments and returns its timeline, a line per pass.
Timed RunWithTimeline(const std::string& name, std::vector<std::string> arguments) {
    const auto dir = FreshFolder(name);
    const auto timeline = dir / "timeline.txt";
    arguments.insert(arguments.end(), {"--data", DefaultShowData().string(), "--offline",
                                       "--timeline", timeline.string(), "--timeline-frames"});
    const ShowRun run = RunShow(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return {TimelineScenes(ReadTimeline(timeline)), run.Output};
}

std::vector<std::string> SceneIds(const std::vector<TimelineScene>& scenes) {
    std::vector<std::string> ids;
    for (const TimelineScene& scene : scenes)
        ids.push_back(scene.Begin.Scene);
    return ids;
}

const Timed& WholeShow() {
    static const Timed whole = RunWithTimeline("whole-show", {});
    return whole;
}

// The scenes that end on their module's position and row, with their end tests as written.
struct ModuleScene {
    const char* Id;
    EndTest Ends;
};
const ModuleScene OpeningScenes[] = {
    {"opening.2", [](unsigned p, unsigned r) { return (p == 3 && r > 62) || p > 3; }},
    {"opening.3", [](unsigned p, unsigned) { return p > 5; }},
    {"opening.4", [](unsigned p, unsigned r) { return p == 9 && r > 50; }},
    {"opening.5", [](unsigned p, unsigned) { return p > 14; }},
    {"opening.6", [](unsigned p, unsigned) { return p > 18; }},
    {"opening.7", [](unsigned p, unsigned) { return p > 21; }},
    {"opening.8", [](unsigned p, unsigned r) { return p == 22 && r > 32; }},
};
const ModuleScene MainScenes[] = {
    {"main.1", [](unsigned p, unsigned) { return p > 8; }},
    {"main.2", [](unsigned p, unsigned) { return p > 18; }},
    {"main.3", [](unsigned p, unsigned) { return p > 28; }},
    {"main.4", [](unsigned p, unsigned) { return p > 33; }},
    {"main.5", [](unsigned p, unsigned) { return p > 39; }},
    {"main.6", [](unsigned p, unsigned) { return p > 44; }},
    {"main.7", [](unsigned p, unsigned) { return p > 49; }},
    {"main.8", [](unsigned p, unsigned r) { return p == 65 && r > 32; }},
};

// Every pass of each scene read the module's row heard at its frame, and the scene ended at
// the first pass whose row met its end test. A pass reads the player in the last frame it
// shows, so at the frame before its line (frames shown so far).
void CheckModuleScenes(const std::vector<TimelineScene>& scenes, const char* firstScene,
                       const std::string& module, bool setPosition,
                       std::span<const ModuleScene> table) {
    const TimelineScene* first = FindScene(scenes, firstScene);
    ASSERT_NE(first, nullptr) << firstScene;
    const uint64_t start = first->Begin.Frame; // the module starts with this frame
    const TimelineScene* last = FindScene(scenes, table.back().Id);
    ASSERT_NE(last, nullptr);
    const std::vector<PlayedRow> heard = HeardRows(module, setPosition, last->End.Frame - start);
    for (const ModuleScene& expected : table) {
        SCOPED_TRACE(expected.Id);
        const TimelineScene* scene = FindScene(scenes, expected.Id);
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->Passes.empty());
        for (size_t i = 0; i < scene->Passes.size(); ++i) {
            const TimelineLine& pass = scene->Passes[i];
            const uint64_t fetched = pass.Frame - 1 - start;
            ASSERT_LT(fetched, heard.size());
            ASSERT_EQ(pass.Position, heard[fetched].Position) << "frame " << pass.Frame;
            ASSERT_EQ(pass.Row, heard[fetched].Row) << "frame " << pass.Frame;
            const bool lastPass = i + 1 == scene->Passes.size();
            ASSERT_EQ(expected.Ends(pass.Position, pass.Row), lastPass) << "frame " << pass.Frame;
        }
        EXPECT_EQ(scene->End.Frame, scene->Passes.back().Frame);
        EXPECT_EQ(scene->End.Position, scene->Passes.back().Position);
        EXPECT_EQ(scene->End.Row, scene->Passes.back().Row);
    }
}
} // namespace

TEST(Score, TheScenesRunInTheProgrammeOrderOneAfterAnother) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    const std::vector<std::string> ids = SceneIds(scenes);
    EXPECT_EQ(ids, std::vector<std::string>(Programme.begin(), Programme.end()));
    for (size_t i = 1; i < scenes.size(); ++i)
        EXPECT_EQ(scenes[i].Begin.Frame, scenes[i - 1].End.Frame) << scenes[i].Begin.Scene;
    for (const TimelineScene& scene : scenes) {
        // Every pass is a frame or more; none is lost between the lines.
        uint64_t frame = scene.Begin.Frame;
        for (const TimelineLine& pass : scene.Passes) {
            EXPECT_GT(pass.Frame, frame) << scene.Begin.Scene;
            frame = pass.Frame;
        }
    }
}

TEST(Score, ModuleScenesEndOnTheRowTheirEndTestGives) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    CheckModuleScenes(scenes, "opening.2", "seele.s3m", true, OpeningScenes);
    CheckModuleScenes(scenes, "main.1", "just.s3m", true, MainScenes);
}

TEST(Score, TimedScenesLastTheirFrameCounts) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    // The first frame count n at which the credits' ScrollPos, n div 2, passes 2720.
    uint32_t creditsLast = 0;
    while (creditsLast / 2 <= 2720)
        ++creditsLast;
    const std::map<std::string, uint64_t> frames = {
        {"opening.1", 362},
        {"closing.credits", creditsLast + 1},
        {"closing.fades", 2 * 251},
        {"closing.title", 251 + 631 + 251},
    };
    for (const auto& [id, length] : frames) {
        const TimelineScene* scene = FindScene(scenes, id);
        ASSERT_NE(scene, nullptr) << id;
        EXPECT_EQ(scene->End.Frame - scene->Begin.Frame, length) << id;
    }
    // The main part and the closing part start their clocks at 0.
    EXPECT_EQ(FindScene(scenes, "main.1")->Begin.FrameCount, 0u);
    EXPECT_EQ(FindScene(scenes, "closing.credits")->Begin.FrameCount, 0u);
}

TEST(Score, TheClosingPartRunsOnFramesAloneWithoutAskingThePlayer) {
    // The timeline carries the player state last fetched: through the closing part it stays
    // what it was when the part began, while the closing module plays on underneath.
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    const TimelineScene* credits = FindScene(scenes, "closing.credits");
    ASSERT_NE(credits, nullptr);
    for (const char* id : {"closing.credits", "closing.fades", "closing.title"}) {
        const TimelineScene* scene = FindScene(scenes, id);
        ASSERT_NE(scene, nullptr) << id;
        for (const TimelineLine& pass : scene->Passes) {
            ASSERT_EQ(pass.Position, credits->Begin.Position) << id << " frame " << pass.Frame;
            ASSERT_EQ(pass.Row, credits->Begin.Row) << id << " frame " << pass.Frame;
        }
    }
    // Every pass of the fades and of the title's fades shows one frame; the title's hold is
    // one pass of 631.
    for (const char* id : {"closing.fades", "closing.title"}) {
        const TimelineScene* scene = FindScene(scenes, id);
        uint64_t frame = scene->Begin.Frame;
        for (const TimelineLine& pass : scene->Passes) {
            EXPECT_TRUE(pass.Frame - frame == 1 || pass.Frame - frame == 631)
                << id << " frame " << pass.Frame;
            frame = pass.Frame;
        }
    }
    EXPECT_NE(WholeShow().Output.find("Have a nice withdrawl..."), std::string::npos);
}

namespace {
// What a case expects of a scene: as long as without the key, one pass, ended by the key,
// or not run at all.
enum class Expect { AsBefore, OnePass, TwoPasses, EndsAtKey, Skipped };

struct KeyCase {
    const char* Name;
    bool SlashB;
    const char* KeyScene; // Esc at the frame this many frames into this scene
    uint64_t KeyOffset;
    std::map<std::string, Expect> Scenes; // scenes not named run as before
};
} // namespace

TEST(Score, EscEndsTheSceneAndEveryLaterSceneOfItsPartRunsOnePass) {
    const std::vector<TimelineScene>& before = WholeShow().Scenes;
    const KeyCase cases[] = {
        {"in main.1",
         true,
         "main.1",
         30,
         {{"main.1", Expect::EndsAtKey},
          {"main.2", Expect::OnePass},
          {"main.3", Expect::OnePass},
          {"main.4", Expect::OnePass},
          {"main.5", Expect::OnePass},
          {"main.6", Expect::OnePass},
          {"main.7", Expect::OnePass},
          {"main.8", Expect::OnePass},
          {"closing.credits", Expect::OnePass}}},
        {"at the start of the main part",
         true,
         "main.1",
         0,
         {{"main.1", Expect::OnePass},
          {"main.2", Expect::OnePass},
          {"main.3", Expect::OnePass},
          {"main.4", Expect::OnePass},
          {"main.5", Expect::OnePass},
          {"main.6", Expect::OnePass},
          {"main.7", Expect::OnePass},
          {"main.8", Expect::OnePass},
          {"closing.credits", Expect::OnePass}}},
        {"in the title picture, which ignores it",
         true,
         "opening.1",
         10,
         {{"opening.2", Expect::OnePass},
          {"opening.3", Expect::TwoPasses},
          {"opening.4", Expect::OnePass},
          {"opening.5", Expect::OnePass},
          {"opening.6", Expect::OnePass},
          {"opening.7", Expect::OnePass},
          {"opening.8", Expect::Skipped}}},
        {"in the title scroll",
         true,
         "opening.2",
         100,
         {{"opening.2", Expect::EndsAtKey},
          {"opening.3", Expect::TwoPasses},
          {"opening.4", Expect::OnePass},
          {"opening.5", Expect::OnePass},
          {"opening.6", Expect::OnePass},
          {"opening.7", Expect::OnePass},
          {"opening.8", Expect::Skipped}}},
        {"in the credits: the fades and the title page keep their length",
         true,
         "closing.credits",
         700,
         {{"closing.credits", Expect::EndsAtKey}}},
        {"without /B", false, "main.1", 30, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const uint64_t key = FindScene(before, c.KeyScene)->Begin.Frame + c.KeyOffset;
        std::vector<std::string> arguments = {"--esc-at", std::to_string(key)};
        if (c.SlashB) arguments.insert(arguments.begin(), "/B");
        const std::vector<TimelineScene> after = RunWithTimeline("esc", arguments).Scenes;

        std::vector<std::string> expectedIds;
        for (std::string_view id : Programme) {
            const auto found = c.Scenes.find(std::string(id));
            if (found == c.Scenes.end() || found->second != Expect::Skipped)
                expectedIds.emplace_back(id);
        }
        ASSERT_EQ(SceneIds(after), expectedIds);
        for (const TimelineScene& scene : after) {
            const std::string& id = scene.Begin.Scene;
            const TimelineScene& unkeyed = *FindScene(before, id);
            const auto found = c.Scenes.find(id);
            const Expect expect = found == c.Scenes.end() ? Expect::AsBefore : found->second;
            switch (expect) {
            case Expect::AsBefore:
                EXPECT_EQ(scene.Passes.size(), unkeyed.Passes.size()) << id;
                EXPECT_EQ(scene.End.Frame - scene.Begin.Frame,
                          unkeyed.End.Frame - unkeyed.Begin.Frame)
                    << id;
                break;
            case Expect::OnePass:
                EXPECT_EQ(scene.Passes.size(), 1u) << id;
                break;
            case Expect::TwoPasses:
                EXPECT_EQ(scene.Passes.size(), 2u) << id;
                break;
            case Expect::EndsAtKey:
                // The key arrives as frame Key ends; the pass that showed it ends the scene.
                EXPECT_EQ(scene.End.Frame, key + 1) << id;
                break;
            case Expect::Skipped:
                break;
            }
        }
    }
}

TEST(Score, ASeekShowsAndPlaysExactlyWhatTheWholeShowDoes) {
    const auto dir = FreshFolder("seek");
    const std::string data = DefaultShowData().string();
    const std::string every = "97";
    // The whole show, up to the last scene sought, as the reference.
    const ShowRun whole = RunShow({"--data", data, "--offline", "--until", "main.5", "--frames",
                                   (dir / "whole").string(), "--every", every, "--wav",
                                   (dir / "whole.wav").string()});
    ASSERT_EQ(whole.ExitCode, 0) << whole.Output;
    const std::vector<uint8_t> wholeWav = ReadFile(dir / "whole.wav");
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;

    for (const char* id : {"opening.3", "main.5"}) {
        SCOPED_TRACE(id);
        const auto out = dir / id;
        const ShowRun seek = RunShow({"--data", data, "--offline", "--scene", id, "--until", id,
                                      "--frames", (out / "frames").string(), "--every", every,
                                      "--wav", (out / "audio.wav").string()});
        ASSERT_EQ(seek.ExitCode, 0) << seek.Output;
        EXPECT_NE(seek.Output.find("Have a nice withdrawl..."), std::string::npos);

        // The frames of the scene, by show frame number, and nothing before it.
        const TimelineScene* scene = FindScene(scenes, id);
        size_t compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out / "frames")) {
            const uint64_t number = std::stoull(entry.path().stem().string().substr(6));
            EXPECT_GE(number, scene->Begin.Frame);
            EXPECT_LT(number, scene->End.Frame);
            EXPECT_EQ(ReadFile(entry.path()), ReadFile(dir / "whole" / entry.path().filename()))
                << entry.path().filename();
            ++compared;
        }
        EXPECT_GT(compared, 3u);

        // The audio from the scene's first frame on, sample for sample.
        const std::vector<uint8_t> wav = ReadFile(out / "audio.wav");
        const size_t from = 44 + scene->Begin.Frame * 630 * 4;
        const size_t length = wav.size() - 44;
        EXPECT_EQ(length, (scene->End.Frame - scene->Begin.Frame) * 630 * 4);
        ASSERT_LE(from + length, wholeWav.size());
        EXPECT_TRUE(std::equal(wav.begin() + 44, wav.end(), wholeWav.begin() + from));
    }
}

TEST(Score, UnknownScenesAreRefusedNamingTheValidOnes) {
    const ShowRun run = RunShow({"--offline", "--scene", "main.9"});
    EXPECT_EQ(run.ExitCode, 64);
    EXPECT_NE(run.Output.find("main.9"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("closing.title"), std::string::npos) << run.Output;
    const ShowRun backwards = RunShow({"--offline", "--scene", "main.2", "--until", "main.1"});
    EXPECT_EQ(backwards.ExitCode, 64);
}
