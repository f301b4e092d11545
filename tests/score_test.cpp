// The score of the show from the outside: where every scene begins and ends on the default
// data, what Esc does to the scenes after it, and seeking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "base/data_files.h"
#include "platform/capture/offline_backend.h"
#include "program/scene_times.h"
#include "show/programme.h"
#include "sound/module_player.h"
#include "support/child_process.h"
#include "support/quick_show.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace {
using EndTest = std::function<bool(unsigned position, unsigned row)>;

struct PlayedRow {
    unsigned Position = 0;
    unsigned Row = 0;
};

// The position and row heard at every frame of the module file Module, stepping the player 630
// samples (1/70 s at 44100 Hz) a frame from its start, as the show plays it.
std::vector<PlayedRow> HeardRows(const std::filesystem::path& module, bool setPosition,
                                 size_t frames) {
    ModuleData data;
    data.Name = module.filename().string();
    data.Bytes = ReadFile(module);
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

std::vector<std::string> SceneIds(const std::vector<TimelineScene>& scenes) {
    std::vector<std::string> ids;
    for (const TimelineScene& scene : scenes)
        ids.push_back(scene.Begin.Scene);
    return ids;
}

const TimedRun& WholeShow() {
    const TimedRun& whole = WholeShowRun();
    EXPECT_EQ(whole.ExitCode, 0) << whole.Output;
    return whole;
}

// When a pass fetches the player: in the frame before its timeline line (the pass ends one
// frame at its end), or, in a scene that first waits until FrameCount div 2 changes, right
// after that wait, in the frame its line counts (the pass ends no further frame).
enum class Fetch { BeforeLine, AfterHalfFrameWait };

// The scenes that end on their module's position and row, with their end tests as written.
struct ModuleScene {
    const char* Id;
    EndTest Ends;
    Fetch FetchAt = Fetch::BeforeLine;
    uint64_t CleanUpFrames = 0; // frames the scene's clean-up ends after its last pass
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
    // The clean-up loads the dots' palette at a retrace.
    {"main.3", [](unsigned p, unsigned) { return p > 28; }, Fetch::BeforeLine, 1},
    {"main.4", [](unsigned p, unsigned) { return p > 33; }},
    {"main.5", [](unsigned p, unsigned) { return p > 39; }},
    {"main.6", [](unsigned p, unsigned) { return p > 44; }},
    {"main.7", [](unsigned p, unsigned) { return p > 49; }, Fetch::AfterHalfFrameWait},
    {"main.8", [](unsigned p, unsigned r) { return p == 65 && r > 32; }},
};

// Every pass of each scene read the module's row heard at its frame, and the scene ended at
// the first pass whose row met its end test. A pass reads the player in the last frame it
// shows: at the frame before its line (frames shown so far), or at its line's frame when it
// waited for FrameCount div 2 to change first.
void CheckModuleScenes(const std::vector<TimelineScene>& scenes, const char* firstScene,
                       const std::filesystem::path& module, bool setPosition,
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
        uint32_t passStart = scene->Begin.FrameCount; // FrameCount as each pass begins
        uint32_t lastHalf = 0;                        // FrameCount div 2 at the last fetch
        for (size_t i = 0; i < scene->Passes.size(); ++i) {
            const TimelineLine& pass = scene->Passes[i];
            uint64_t fetchFrame = pass.Frame - 1; // frames shown when the pass fetched
            if (expected.FetchAt == Fetch::AfterHalfFrameWait) {
                // The wait ends on the first frame whose FrameCount div 2 differs from the
                // last fetch's; a pass that need not wait ends one frame after its fetch.
                const bool waits = passStart / 2 == lastHalf;
                const uint32_t fetch = waits ? pass.FrameCount : passStart;
                if (waits) {
                    ASSERT_NE(fetch / 2, lastHalf) << "frame " << pass.Frame;
                    ASSERT_EQ((fetch - 1) / 2, lastHalf) << "frame " << pass.Frame;
                } else {
                    ASSERT_EQ(pass.FrameCount, passStart + 1) << "frame " << pass.Frame;
                }
                fetchFrame = pass.Frame - (pass.FrameCount - fetch);
                lastHalf = (fetch / 2) & 0xFFFF;
            }
            passStart = pass.FrameCount;
            const uint64_t fetched = fetchFrame - start;
            ASSERT_LT(fetched, heard.size());
            ASSERT_EQ(pass.Position, heard[fetched].Position) << "frame " << pass.Frame;
            ASSERT_EQ(pass.Row, heard[fetched].Row) << "frame " << pass.Frame;
            const bool lastPass = i + 1 == scene->Passes.size();
            ASSERT_EQ(expected.Ends(pass.Position, pass.Row), lastPass) << "frame " << pass.Frame;
        }
        EXPECT_EQ(scene->End.Frame, scene->Passes.back().Frame + expected.CleanUpFrames);
        EXPECT_EQ(scene->End.Position, scene->Passes.back().Position);
        EXPECT_EQ(scene->End.Row, scene->Passes.back().Row);
    }
}
} // namespace

TEST(Score, TheScenesRunInTheProgrammeOrderOneAfterAnother) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    const std::vector<std::string> ids = SceneIds(scenes);
    EXPECT_EQ(ids, std::vector<std::string>(Programme().begin(), Programme().end()));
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
    CheckModuleScenes(scenes, "opening.2", DefaultShowData() / "seele.s3m", true, OpeningScenes);
    CheckModuleScenes(scenes, "main.1", DefaultShowData() / "just.s3m", true, MainScenes);
}

TEST(Score, OpeningScenesFollowAnyModuleThatReachesTheirPositions) {
    // Another tempo, a row of three ticks, and a jump from position 2 straight to position 4:
    // the title scroll then ends at the first frame of position 4.
    TestModule module;
    module.Speed = 3;
    module.Tempo = 150;
    module.Patterns = {{{.Row = 0, .Channel = 2, .Note = 0x40, .Instrument = 1}},
                       {{.Row = 0, .Channel = 2, .Note = 0x40, .Instrument = 1},
                        {.Row = 40, .Channel = 0, .Command = 2, .Info = 4}}};
    module.Orders.assign(24, 0);
    module.Orders[2] = 1;
    const auto dir = FreshFolder("other-module");
    for (const auto& entry : std::filesystem::directory_iterator(DefaultShowData()))
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    WriteFile(dir / "seele.s3m", BuildS3m(module));
    const auto timeline = dir / "timeline.txt";
    const ShowRun run = RunTroxProgram({"--data", dir.string(), "--offline", "--until", "opening.8",
                                        "--timeline", timeline.string(), "--timeline-frames"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::vector<TimelineScene> scenes = TimelineScenes(ReadTimeline(timeline));
    CheckModuleScenes(scenes, "opening.2", dir / "seele.s3m", true, OpeningScenes);
    const TimelineScene* scroll = FindScene(scenes, "opening.2");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->End.Position, 4u);
    EXPECT_EQ(scroll->End.Row, 0u);
    for (const TimelineLine& pass : scroll->Passes)
        EXPECT_NE(pass.Position, 3u) << pass.Frame;
}

TEST(Score, MainScenesShowOnePassAFrameAndTheScatteredWordsOneEveryTwo) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    for (const ModuleScene& main : MainScenes) {
        SCOPED_TRACE(main.Id);
        const TimelineScene& scene = *FindScene(scenes, main.Id);
        uint32_t before = scene.Begin.FrameCount;
        for (size_t i = 0; i < scene.Passes.size(); ++i) {
            const uint32_t frames = scene.Passes[i].FrameCount - before;
            before = scene.Passes[i].FrameCount;
            // The scattered words wait out every second frame: their first pass needs no
            // wait, the second waits for one frame or none.
            const bool twoFrames = main.FetchAt == Fetch::AfterHalfFrameWait && i >= 2;
            if (main.FetchAt == Fetch::AfterHalfFrameWait && i == 1)
                ASSERT_TRUE(frames == 1 || frames == 2) << i;
            else
                ASSERT_EQ(frames, twoFrames ? 2u : 1u) << i;
        }
    }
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
    const char* KeyScene;                 // Esc at a frame of this scene...
    double KeyAt;                         // ...this far into it (0 its first frame, 0.5 its middle)
    std::map<std::string, Expect> Scenes; // scenes not named run as before
};
} // namespace

// On the quick show (whose music passes in seconds), so that every case can run the whole show.
TEST(Score, EscEndsTheSceneAndEveryLaterSceneOfItsPartRunsOnePass) {
    const auto data = QuickShowData("esc");
    const TimedRun unkeyedRun = RunWithTimeline(data, {"/B"});
    ASSERT_EQ(unkeyedRun.ExitCode, 0) << unkeyedRun.Output;
    const std::vector<TimelineScene>& before = unkeyedRun.Scenes;
    const KeyCase cases[] = {
        {"in main.1",
         true,
         "main.1",
         0.3,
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
         0.0,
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
         0.03,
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
         0.5,
         {{"opening.2", Expect::EndsAtKey},
          {"opening.3", Expect::TwoPasses},
          {"opening.4", Expect::OnePass},
          {"opening.5", Expect::OnePass},
          {"opening.6", Expect::OnePass},
          {"opening.7", Expect::OnePass},
          {"opening.8", Expect::Skipped}}},
        {"in the water kaleidoscope",
         true,
         "opening.5",
         0.5,
         {{"opening.5", Expect::EndsAtKey},
          {"opening.6", Expect::OnePass},
          {"opening.7", Expect::OnePass},
          {"opening.8", Expect::Skipped}}},
        {"in the shutter's opening, position 15",
         true,
         "opening.6",
         0.1,
         {{"opening.6", Expect::EndsAtKey},
          {"opening.7", Expect::OnePass},
          {"opening.8", Expect::Skipped}}},
        {"in the flight into the room", true, "opening.8", 0.5, {{"opening.8", Expect::EndsAtKey}}},
        {"in the credits: the fades and the title page keep their length",
         true,
         "closing.credits",
         0.13,
         {{"closing.credits", Expect::EndsAtKey}}},
        {"at the start of the knot",
         true,
         "main.6",
         0.0,
         {{"main.6", Expect::OnePass},
          {"main.7", Expect::OnePass},
          {"main.8", Expect::OnePass},
          {"closing.credits", Expect::OnePass}}},
        {"without /B", false, "main.1", 0.3, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TimelineScene& keyed = *FindScene(before, c.KeyScene);
        const uint64_t key =
            keyed.Begin.Frame +
            static_cast<uint64_t>(c.KeyAt *
                                  static_cast<double>(keyed.End.Frame - keyed.Begin.Frame));
        std::vector<std::string> arguments = {"--esc-at", std::to_string(key)};
        if (c.SlashB) arguments.insert(arguments.begin(), "/B");
        const TimedRun run = RunWithTimeline(data, arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const std::vector<TimelineScene>& after = run.Scenes;

        std::vector<std::string> expectedIds;
        for (std::string_view id : Programme()) {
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
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;

    // A seek draws nothing of the scenes whose pictures cannot reach the scene sought: to
    // main.1 it draws from opening.6 on (whose set-up clears every page), to main.5 from there
    // on (the dot cloud before it clears every page as it ends), to the closing's first scene
    // nothing (a new display mode). Each scene's first frame, right after such a place, and
    // every 41st frame after it are compared.
    for (const char* id : {"opening.3", "main.1", "main.5", "closing.credits"}) {
        SCOPED_TRACE(id);
        const TimelineScene* scene = FindScene(scenes, id);
        const std::string range =
            std::to_string(scene->Begin.Frame) + "-" + std::to_string(scene->End.Frame - 1);
        const auto run = [&](const std::string& name, bool seek) {
            std::vector<std::string> args = {"--data",
                                             data,
                                             "--offline",
                                             "--until",
                                             id,
                                             "--frames",
                                             (dir / id / name).string(),
                                             "--range",
                                             range,
                                             "--every",
                                             "41",
                                             "--wav",
                                             (dir / id / (name + ".wav")).string()};
            if (seek) args.insert(args.end(), {"--scene", id});
            const ShowRun result = RunTroxProgram(args);
            EXPECT_EQ(result.ExitCode, 0) << result.Output;
            EXPECT_NE(result.Output.find("Have a nice withdrawl..."), std::string::npos);
        };
        run("whole", false);
        run("seek", true);
        // Every 41st frame of the scene, from its first.
        size_t compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / id / "seek")) {
            EXPECT_EQ(ReadFile(entry.path()),
                      ReadFile(dir / id / "whole" / entry.path().filename()))
                << entry.path().filename();
            ++compared;
        }
        EXPECT_GT(compared, 3u);
        EXPECT_TRUE(
            std::filesystem::exists(dir / id / "seek" / OfflineFrameName(scene->Begin.Frame)));

        // The audio from the scene's first frame on, sample for sample.
        const std::vector<uint8_t> wav = ReadFile(dir / id / "seek.wav");
        const std::vector<uint8_t> wholeWav = ReadFile(dir / id / "whole.wav");
        const size_t from = 44 + scene->Begin.Frame * 630 * 4;
        const size_t length = wav.size() - 44;
        EXPECT_EQ(length, (scene->End.Frame - scene->Begin.Frame) * 630 * 4);
        ASSERT_LE(from + length, wholeWav.size());
        EXPECT_TRUE(std::equal(wav.begin() + 44, wav.end(), wholeWav.begin() + from));
    }
    std::filesystem::remove_all(dir);
}

TEST(Score, UnknownScenesAreRefusedNamingTheValidOnes) {
    const ShowRun run = RunTroxProgram({"--offline", "--scene", "main.9"});
    EXPECT_EQ(run.ExitCode, 64);
    EXPECT_NE(run.Output.find("main.9"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("closing.title"), std::string::npos) << run.Output;
    const ShowRun backwards =
        RunTroxProgram({"--offline", "--scene", "main.2", "--until", "main.1"});
    EXPECT_EQ(backwards.ExitCode, 64);
}

// --list-scenes times every scene by an unseen run of the data in use: in the programme's order,
// each with its title, its start and its length as m:ss.ff (ff frames at 70 Hz), exactly as a
// whole run's timeline has them.
TEST(Score, TheSceneListHasTheTimesOfAWholeRun) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    const ShowRun run = RunTroxProgram({"--data", DefaultShowData().string(), "--list-scenes"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto time = [](uint64_t frames) {
        char text[32];
        std::snprintf(text, sizeof text, "%u:%02u.%02u", static_cast<unsigned>(frames / 70 / 60),
                      static_cast<unsigned>(frames / 70 % 60), static_cast<unsigned>(frames % 70));
        return std::string(text);
    };
    std::vector<std::string> listed, expected;
    std::istringstream in(run.Output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string id, start, length, title;
        words >> id >> start >> length;
        std::getline(words >> std::ws, title);
        if (ProgrammeIndex(id) < 0) continue;
        EXPECT_FALSE(title.empty()) << line;
        listed.push_back(id + " " + start + " " + length);
    }
    for (const TimelineScene& scene : scenes) {
        expected.push_back(scene.Begin.Scene + " " + time(scene.Begin.Frame) + " " +
                           time(scene.End.Frame - scene.Begin.Frame));
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), Programme().size());
}

// A render's progress line knows where its stretch ends: at the end of the scene --until names,
// as a whole run has it, or at --max-frames when that comes sooner.
TEST(Score, TheEndOfAStretchIsKnownAhead) {
    const std::vector<TimelineScene>& scenes = WholeShow().Scenes;
    const TimelineScene* until = FindScene(scenes, "main.2");
    ASSERT_NE(until, nullptr);
    // (In a child: the unseen run sets up the show's whole state.)
    const ChildRun run = RunInChild([] {
        DataDirectory = DefaultShowData();
        std::string ends;
        for (const auto& [id, limit] :
             {std::pair<const char*, uint64_t>{"main.2", 0}, {"main.2", 200}, {"", 200}, {"", 0}})
            ends += std::to_string(ExpectedEndFrame(id, limit)) + " ";
        return ends;
    });
    ASSERT_TRUE(run.Ended) << run.Errors;
    uint64_t untilEnd = 0, untilLimited = 0, limited = 0, whole = 0;
    std::istringstream(run.Result) >> untilEnd >> untilLimited >> limited >> whole;
    EXPECT_EQ(untilEnd, until->End.Frame);
    EXPECT_EQ(untilLimited, 200u);
    EXPECT_EQ(limited, 200u);
    // The whole show's length is told by its modules, within a few seconds.
    EXPECT_NEAR(static_cast<double>(whole), static_cast<double>(scenes.back().End.Frame), 5 * 70);
}

// --list-data-files names every data file the show reads, each with the scene that needs it
// first: a run started at a scene, given only the files listed for it and the scenes before it,
// reaches that scene's first frame; without the last of them it does not.
TEST(Score, TheDataListTellsWhatEachSceneNeeds) {
    const auto data = QuickShowData("trox-data-list");
    const ShowRun run = RunTroxProgram({"--data", data.string(), "--list-data-files"});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    std::vector<std::pair<std::string, std::string>> listed; // scene, file
    std::istringstream in(run.Output);
    std::string scene, file;
    while (in >> scene >> file) {
        if (ProgrammeIndex(scene) >= 0) listed.emplace_back(scene, file);
    }
    std::vector<std::string> files, present;
    for (const auto& entry : listed)
        files.push_back(entry.second);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        present.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(files, present);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().first, Programme().front());

    for (const char* start : {"opening.2", "main.1", "closing.title"}) {
        const auto part = FreshFolder(std::string("trox-data-list-") + start);
        std::string last;
        for (const auto& [needer, name] : listed) {
            if (ProgrammeIndex(needer) > ProgrammeIndex(start)) continue;
            std::filesystem::copy_file(data / name, part / name);
            last = name;
        }
        const std::vector<std::string> args = {"--data", part.string(),  "--offline", "--scene",
                                               start,    "--max-frames", "1"};
        const ShowRun enough = RunTroxProgram(args);
        EXPECT_EQ(enough.ExitCode, 0) << start << ": " << enough.Output;
        EXPECT_EQ(enough.Output.find("not found"), std::string::npos)
            << start << ": " << enough.Output;
        // Without it the run fails, or (a screen picture) goes on black and says so.
        std::filesystem::remove(part / last);
        const ShowRun lacking = RunTroxProgram(args);
        EXPECT_TRUE(lacking.ExitCode != 0 ||
                    lacking.Output.find(last + ": file not found") != std::string::npos)
            << start << " without " << last << ": " << lacking.Output;
    }
}
