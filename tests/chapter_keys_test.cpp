// The chapter keys in the window, pressed by a script under a clock the test controls: after
// every jump, forward (seeking from where the show is) or back (unseen from the start, or from
// a scene's start that a seek kept), the frames are those an offline run started
// at that scene with --scene has, bit for bit; a storm
// of them costs one jump; and F12 under the same clock writes no screenshot through a link.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "platform/capture/offline_backend.h"
#include "platform/capture/png_file.h"
#include "platform/shared/frame_image.h"
#include "platform/time_source.h"
#include "program/options.h"
#include "program/trox.h"
#include "show/programme.h"
#include "support/child_process.h"
#include "support/media_reader.h"
#include "support/quick_show.h"
#include "support/show_runner.h"

namespace {
constexpr int64_t Second = 1'000'000'000;
// A display frame of the controlled clock, in nanoseconds: a hair over 1/70 s, so that at every
// frame's start the clock hears exactly 630 samples a frame, as an offline run does.
constexpr int64_t FrameStep = 14'285'715;

struct ScriptedKey {
    uint64_t LiveFrame; // pressed while the window shows its LiveFrame-th frame (from 0)
    SDL_Scancode Key;
};

std::string ImageDigest(const RgbImage& image) {
    return std::to_string(image.Width) + "x" + std::to_string(image.Height) + ":" +
           std::to_string(std::hash<std::string_view>{}(std::string_view(
               reinterpret_cast<const char*>(image.Pixels.data()), image.Pixels.size())));
}

// Time that passes only while the window waits for a frame, from one frame's start to the next.
// Each wait is one frame shown: the frame is noted (its show frame and picture) and the keys
// due are pressed in the window.
struct ScriptedTime final : TimeSource {
    int64_t Time = 70 * FrameStep;
    std::vector<ScriptedKey> Keys;
    uint64_t LiveFrames = 0;
    std::ostringstream Shown; // "show-frame digest" per frame shown

    int64_t Now() override { return Time; }
    void Sleep(int64_t) override {
        Time = (Time / FrameStep + 1) * FrameStep;
        const DisplayFrame frame = CurrentDisplayFrame();
        Shown << frame.Number << ' ' << ImageDigest(CaptureFrame(frame, false)) << '\n';
        for (const ScriptedKey& key : Keys) {
            if (key.LiveFrame != LiveFrames) continue;
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event event{};
                event.type = type;
                event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym.scancode = key.Key;
                event.key.keysym.sym = SDL_GetKeyFromScancode(key.Key);
                SDL_PushEvent(&event);
            }
        }
        ++LiveFrames;
    }
};

struct SceneTimes {
    uint64_t Begin = 0;
    uint64_t Length = 0;
};

// The scenes' starts and lengths in frames as --list-scenes tells them.
std::map<std::string, SceneTimes> ListedScenes(const std::filesystem::path& data) {
    const ShowRun run = RunTroxProgram({"--data", data.string(), "--list-scenes"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    std::map<std::string, SceneTimes> scenes;
    std::istringstream in(run.Output);
    std::string line;
    const auto frames = [](const std::string& time) {
        unsigned minutes = 0, seconds = 0, frame = 0;
        std::sscanf(time.c_str(), "%u:%u.%u", &minutes, &seconds, &frame);
        return (minutes * 60ull + seconds) * 70 + frame;
    };
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string id, begin, length;
        words >> id >> begin >> length;
        if (ProgrammeIndex(id) >= 0) scenes[id] = {frames(begin), frames(length)};
    }
    return scenes;
}

// Each key and the scene it goes to; the frames shown after it until the next key are compared
// with --scene at that scene.
struct JumpStep {
    uint64_t After; // live frames after the step before
    std::vector<SDL_Scancode> Keys;
    std::string Target;
};

// Plays the show in the window on Data to scene Until, pressing each step's keys in turn, and
// checks that every jump lands on its scene's first frame and shows the frames of --scene at
// it; the window's timeline is written to Timeline.
void ExpectJumpsLandExactly(const std::filesystem::path& data, const std::string& until,
                            const std::vector<JumpStep>& steps,
                            const std::filesystem::path& timeline) {
    const std::map<std::string, SceneTimes> scenes = ListedScenes(data);
    ASSERT_EQ(scenes.size(), Programme().size());
    const std::string first(Programme()[0]);
    std::vector<ScriptedKey> keys;
    uint64_t at = 0;
    for (const JumpStep& step : steps) {
        at += step.After;
        for (SDL_Scancode key : step.Keys)
            keys.push_back({at, key});
    }

    const ChildRun run = RunInChild([&] {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ScriptedTime time;
        time.Keys = keys;
        TroxOptions options;
        options.DataDir = data.string();
        options.UntilScene = until;
        options.TimelinePath = timeline.string();
        options.Live.Time = &time;
        // The frames compared after the last step, and one more.
        options.Live.MaxFrames = at + 41;
        const int code = RunTroxWith(options);
        return "exit " + std::to_string(code) + "\n" + time.Shown.str();
    });
    ASSERT_TRUE(run.Ended) << run.Result << run.Errors;
    std::istringstream in(run.Result);
    std::string word;
    int code = -1;
    in >> word >> code;
    ASSERT_EQ(code, 0) << run.Errors;
    std::vector<std::pair<uint64_t, std::string>> shown; // per live frame
    uint64_t number = 0;
    std::string digest;
    while (in >> number >> digest)
        shown.emplace_back(number, digest);

    // The offline frames of each scene sought, as --scene starts there.
    std::map<std::string, std::filesystem::path> reference;
    std::vector<std::string> sought = {first};
    uint64_t longest = 40; // the most frames compared after a jump
    for (const JumpStep& step : steps) {
        sought.push_back(step.Target);
        longest = std::max(longest, step.After);
    }
    for (const std::string& id : sought) {
        if (reference.contains(id)) continue;
        const auto dir = FreshFolder("chapters-" + id);
        const uint64_t begin = scenes.at(id).Begin;
        const ShowRun offline = RunTroxProgram(
            {"--data", data.string(), "--scene", id, "--until", until, "--frames", dir.string(),
             "--raw", "--range", std::to_string(begin) + "-" + std::to_string(begin + longest),
             "--wav", (dir / "sound.wav").string()});
        ASSERT_EQ(offline.ExitCode, 0) << offline.Output;
        reference[id] = dir;
    }
    const auto compare = [&](size_t from, size_t count, const std::string& id) {
        SCOPED_TRACE("after the jump to " + id + " at live frame " + std::to_string(from));
        ASSERT_LE(from + count, shown.size());
        // The jump lands on the scene's first frame.
        EXPECT_EQ(shown[from].first, scenes.at(id).Begin);
        for (size_t i = from; i < from + count; ++i) {
            RgbImage expected;
            ASSERT_TRUE(ReadPng(reference[id] / OfflineFrameName(shown[i].first), expected))
                << "show frame " << shown[i].first;
            EXPECT_EQ(shown[i].second, ImageDigest(expected)) << "show frame " << shown[i].first;
        }
    };
    // The start, then each jump: the key pressed during live frame At is handled as that frame
    // ends, so the next frame shown is the scene's first.
    compare(0, steps[0].After, first);
    at = 0;
    for (size_t s = 0; s < steps.size(); ++s) {
        at += steps[s].After;
        const uint64_t next = s + 1 < steps.size() ? steps[s + 1].After : 40;
        compare(at + 1, next - 1, steps[s].Target);
    }
    for (const auto& [id, dir] : reference)
        std::filesystem::remove_all(dir);
}

// The quick show's data in a fresh folder called Name, silent: the clock is the test's alone.
std::filesystem::path SilentQuickShow(const std::string& name) {
    const auto data = QuickShowData(name);
    WriteFile(data / "trox.cfg", SoundConfigFile(4));
    return data;
}

// How many times the timeline says scene Id began.
int TimesBegun(const std::filesystem::path& timeline, const std::string& id) {
    std::ifstream lines(timeline);
    std::string line;
    int begun = 0;
    while (std::getline(lines, line))
        if (line.ends_with(" begin " + id)) ++begun;
    return begun;
}
} // namespace

TEST(ChapterKeys, FramesAfterEveryJumpAreThoseOfTheSceneStartedWithScene) {
    const auto data = SilentQuickShow("chapters");
    const std::map<std::string, SceneTimes> scenes = ListedScenes(data);
    const std::string first(Programme()[0]), second(Programme()[1]), third(Programme()[2]);
    // The script needs a second scene longer than the two seconds that tell Back's two ways.
    ASSERT_GT(scenes.at(first).Length, 25u);
    ASSERT_GT(scenes.at(second).Length, 170u);
    ASSERT_GT(scenes.at(third).Length, 40u);
    const auto timeline = FreshFolder("chapters-timeline") / "timeline.txt";
    ExpectJumpsLandExactly(
        data, third,
        {
            {10, {SDL_SCANCODE_PAGEDOWN}, second},                    // forward, seeking on
            {160, {SDL_SCANCODE_PAGEUP}, second},                     // back to this scene's start
            {20, {SDL_SCANCODE_LEFT}, first},                         // early in it: the one before
            {20, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_PAGEDOWN}, third}, // two forward at once
            {30, {SDL_SCANCODE_HOME}, first},                         // the start of the show
        },
        timeline);
    std::filesystem::remove_all(timeline.parent_path());
    std::filesystem::remove_all(data);
}

// Jumps back into the main part and the closing: the first one runs unseen from the show's
// start and keeps the scene starts it passes; every later one goes on from the latest of those
// before its scene, and lands on the same frames.
TEST(ChapterKeys, JumpsBackGoOnFromTheSceneStartsASeekKept) {
    const auto data = SilentQuickShow("part-jumps");
    const std::map<std::string, SceneTimes> scenes = ListedScenes(data);
    const auto& programme = Programme();
    const std::string last(programme.back());
    const std::string fades(programme[programme.size() - 2]);
    const std::string credits(programme[programme.size() - 3]);
    const std::string mainLast(programme[programme.size() - 4]);
    const std::string mainBefore(programme[programme.size() - 5]);
    // Each jump back comes early in its scene (under two seconds): to the scene before.
    for (const std::string& id : {last, fades, credits, mainLast, mainBefore})
        ASSERT_GT(scenes.at(id).Length, 25u) << id;
    const auto timeline = FreshFolder("part-jumps-timeline") / "timeline.txt";
    const std::vector<SDL_Scancode> toTheEnd(programme.size(), SDL_SCANCODE_PAGEDOWN);
    ExpectJumpsLandExactly(data, last,
                           {
                               {10, toTheEnd, last},                   // forward, seeking on
                               {20, {SDL_SCANCODE_PAGEUP}, fades},     // from the show's start
                               {20, {SDL_SCANCODE_PAGEUP}, credits},   // from its own start
                               {20, {SDL_SCANCODE_PAGEUP}, mainLast},  // from an earlier one
                               {20, {SDL_SCANCODE_PAGEUP}, mainBefore} // and again
                           },
                           timeline);
    // The show's first scene began at the start and for the first jump back only.
    EXPECT_EQ(TimesBegun(timeline, std::string(programme[0])), 2);
    std::filesystem::remove_all(timeline.parent_path());
    std::filesystem::remove_all(data);
}

// A storm of chapter keys costs one jump: the keys seen by a frame's end fold into one target,
// so the show starts again from its start at most once for them, and the next frame shown is
// the target's first.
TEST(ChapterKeys, AStormOfKeysCostsOneJump) {
    const auto data = SilentQuickShow("storm");
    const std::map<std::string, SceneTimes> scenes = ListedScenes(data);
    ASSERT_EQ(scenes.size(), Programme().size());
    const std::string first(Programme()[0]), second(Programme()[1]), third(Programme()[2]);
    ASSERT_GT(scenes.at(second).Length, 40u);

    // At live frame 10, a hundred keys alternating Page Down and Home, then Page Down: to the
    // second scene, a seek ahead. At live frame 40, Home and Page Down alternating, then Home:
    // to the start of the show, one start again.
    std::vector<ScriptedKey> keys;
    for (int i = 0; i < 50; ++i) {
        keys.push_back({10, SDL_SCANCODE_PAGEDOWN});
        keys.push_back({10, SDL_SCANCODE_HOME});
    }
    keys.push_back({10, SDL_SCANCODE_PAGEDOWN});
    for (int i = 0; i < 50; ++i) {
        keys.push_back({40, SDL_SCANCODE_HOME});
        keys.push_back({40, SDL_SCANCODE_PAGEDOWN});
    }
    keys.push_back({40, SDL_SCANCODE_HOME});
    const auto timeline = FreshFolder("storm-timeline") / "timeline.txt";

    const ChildRun run = RunInChild([&] {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ScriptedTime time;
        time.Keys = keys;
        TroxOptions options;
        options.DataDir = data.string();
        options.UntilScene = third;
        options.TimelinePath = timeline.string();
        options.Live.Time = &time;
        options.Live.MaxFrames = 60;
        const int code = RunTroxWith(options);
        return "exit " + std::to_string(code) + "\n" + time.Shown.str();
    });
    ASSERT_TRUE(run.Ended) << run.Result << run.Errors;
    std::istringstream in(run.Result);
    std::string word;
    int code = -1;
    in >> word >> code;
    ASSERT_EQ(code, 0) << run.Errors;
    std::vector<uint64_t> shown; // the show frame of each live frame
    uint64_t number = 0;
    std::string digest;
    while (in >> number >> digest)
        shown.push_back(number);
    ASSERT_GE(shown.size(), 42u);
    EXPECT_EQ(shown[11], scenes.at(second).Begin);
    EXPECT_EQ(shown[41], scenes.at(first).Begin);

    // The show began its first scene twice: at its start, and once for the second storm.
    EXPECT_EQ(TimesBegun(timeline, first), 2);
    std::filesystem::remove_all(timeline.parent_path());
    std::filesystem::remove_all(data);
}

// F12 in the window with links planted in the screenshot folder, at the screenshot's name and
// at its old temporary name: the picture takes the name as a file of its own, and what the
// links point to is untouched.
TEST(WindowKeys, AScreenshotIsNeverWrittenThroughALink) {
    const auto data = SilentQuickShow("shot-links");
    const auto shots = FreshFolder("shot-links-shots");
    std::ofstream(shots / "victim") << "secret\n";
    for (const char* name : {"frame_000005.png", "frame_000005.png.part"})
        std::filesystem::create_symlink(shots / "victim", shots / name);
    const ChildRun run = RunInChild([&] {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ScriptedTime time;
        time.Keys = {{5, SDL_SCANCODE_F12}};
        TroxOptions options;
        options.DataDir = data.string();
        options.Live.Time = &time;
        options.Live.MaxFrames = 10;
        options.Live.ScreenshotDir = shots;
        return std::to_string(RunTroxWith(options));
    });
    ASSERT_TRUE(run.Ended) << run.Result << run.Errors;
    EXPECT_EQ(run.Result, "0") << run.Errors;
    EXPECT_NE(run.Errors.find("trox: screenshot of frame 5 written to "), std::string::npos)
        << run.Errors;
    std::ifstream victim(shots / "victim");
    std::string text;
    std::getline(victim, text);
    EXPECT_EQ(text, "secret");
    const auto shot = shots / "frame_000005.png";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shot)));
    RgbImage image;
    EXPECT_TRUE(ReadPng(shot, image));
    EXPECT_TRUE(std::filesystem::is_symlink(shots / "frame_000005.png.part"));
    std::filesystem::remove_all(shots);
    std::filesystem::remove_all(data);
}
