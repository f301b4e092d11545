// The command line, the keyboard filter and the frame counter.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "program/options.h"
#include "show/frame_count.h"
#include "show/keyboard.h"

namespace {
// Builds a C-style argument vector from Words and parses it. The program name goes first and a
// null pointer last, and the count leaves the null out. The test fails when the result differs
// from ExpectOk, printing the parser's message. Words is taken by value because argv needs
// writable char pointers into its strings.
TroxOptions Parse(std::vector<std::string> words, bool expectOk = true) {
    std::vector<char*> argv;
    std::string program = "trox";
    argv.push_back(program.data());
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    TroxOptions options;
    std::string error;
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), options, error),
              expectOk)
        << error;
    return options;
}

// Drains keys that earlier tests left waiting, so that KeyPressed starts false.
void EmptyKeys() {
    while (KeyPressed())
        ReadKey();
}
} // namespace

TEST(Startup, OnlyAnExactSlashBAsFirstParameterAllowsEscape) {
    // Each case pairs a command line with whether escape is let through, read as FirstParameter
    // being exactly "/B". Options and their values are passed over, so "/B" after "--data dir"
    // still counts, while "/B" after a plain word such as "x" does not. Case matters: "/b" and
    // "/BB" do not count.
    struct Case {
        std::vector<std::string> Words;
        bool Allow;
    } cases[] = {
        {{}, false},
        {{"/B"}, true},
        {{"/b"}, false},
        {{"/BB"}, false},
        {{"x", "/B"}, false},
        {{"--data", "dir", "/B"}, true},
        {{"/B", "--offline", "--frames", "out"}, true},
    };
    for (const Case& c : cases) {
        const TroxOptions options = Parse(c.Words);
        EXPECT_EQ(options.FirstParameter == "/B", c.Allow) << options.FirstParameter;
    }
    // Words that are not an exact /B let no key through, as they always did, and are told.
    EXPECT_EQ(Parse({"/b", "--offline", "x", "/B"}).IgnoredWords,
              (std::vector<std::string>{"/b", "x"}));
    // A /B that is used is not listed among the ignored words, and neither is the later /B in the
    // line above.
    EXPECT_TRUE(Parse({"/B"}).IgnoredWords.empty());
    // No --offline is given here; --frames alone turns RunOffline on.
    const TroxOptions options = Parse({"--data", "dir", "/B", "--frames", "out", "--every", "7"});
    EXPECT_EQ(options.DataDir, "dir");
    EXPECT_TRUE(options.RunOffline);
    EXPECT_EQ(options.Offline.FramesDir, "out");
    EXPECT_EQ(options.Offline.Every, 7u);
    // "--range 10-20" is split at the dash into FirstFrame and LastFrame, while --max-frames lands
    // under Live rather than Offline.
    const TroxOptions range =
        Parse({"--frames", "f", "--range", "10-20", "--raw", "--max-frames", "5"});
    EXPECT_EQ(range.Offline.FirstFrame, 10u);
    EXPECT_EQ(range.Offline.LastFrame, 20u);
    EXPECT_TRUE(range.Offline.Raw);
    EXPECT_EQ(range.Live.MaxFrames, 5u);
    EXPECT_TRUE(Parse({"-h"}).Help);
    // An upper-case ".MKV" is accepted, so the extension check ignores case; "show.avi" in the
    // next test is refused.
    const TroxOptions video = Parse({"--video", "show.MKV", "--video-size", "1440x1080"});
    EXPECT_TRUE(video.RunVideo);
    EXPECT_EQ(video.Video.Path, "show.MKV");
    EXPECT_EQ(video.Video.Width, 1440);
    EXPECT_EQ(video.Video.Height, 1080);
    EXPECT_EQ(Parse({"--screenshot-dir", "shots"}).Live.ScreenshotDir, "shots");
}

// A bad command line is refused with a message that says what is wrong with it.
TEST(Startup, BadCommandLinesSayWhatIsWrong) {
    // Message need only appear somewhere in the error text, so each entry is a telling part of it
    // rather than the whole message.
    struct Case {
        std::vector<std::string> Words;
        const char* Message;
    } cases[] = {
        {{"--frames", "f", "--every", "0"}, "--every takes a whole number from 1"},
        {{"--frames", "f", "--range", "20-10"}, "--range takes FIRST-LAST"},
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--data"}, "--data needs a value"},
        {{"--offline", "--wav"}, "--wav needs a value"},
        {{"--data", ""}, "--data needs a path, not an empty one"},
        {{"--frames", ""}, "--frames needs a path"},
        {{"--every", "2"}, "add --frames"},
        {{"--range", "1-2"}, "add --frames"},
        {{"--raw"}, "add --frames"},
        {{"--timeline-frames"}, "add --timeline"},
        {{"--max-frames", "0"}, "--max-frames takes a whole number from 1"},
        {{"--esc-at", "3,,4"}, "--esc-at takes show frame numbers"},
        {{"--video", "show.avi"}, "--video writes .mp4, .webm or .mkv files"},
        {{"--video", ""}, "--video needs a path"},
        {{"--video", "a.mp4", "--video-size", "961x720"}, "--video-size takes WIDTHxHEIGHT"},
        {{"--video", "a.mp4", "--video-size", "960"}, "--video-size takes WIDTHxHEIGHT"},
        {{"--video", "a.mp4", "--video-size", "32x24"}, "--video-size takes WIDTHxHEIGHT"},
        {{"--video-size", "960x720"}, "add --video"},
        {{"--video", "a.mp4", "--wav", "a.wav"}, "leave out --frames and --wav"},
        {{"--offline", "--screenshot-dir", "shots"}, "--screenshot-dir is where F12"},
        {{"--scene", ""}, "no scene is called \"\"; the scenes are: opening.1"},
        {{"--until", ""}, "no scene is called \"\""},
        {{"--until", "main.9"}, "no scene is called \"main.9\""},
        {{"--at", "4:06"}, "--at takes a moment M:SS.FF"},
        {{"--at", "4:06.70"}, "--at takes a moment M:SS.FF"},
        {{"--at", "4:60.00"}, "--at takes a moment M:SS.FF"},
        {{"--at", "246.52"}, "--at takes a moment M:SS.FF"},
        {{"--video", "a.mp4", "--at", "1:00.00"}, "a video starts at a scene"},
    };
    // The argument vector is built again here instead of calling Parse, because Parse keeps the
    // error text to itself and this loop must search it.
    for (Case& c : cases) {
        std::vector<char*> argv;
        std::string program = "trox";
        argv.push_back(program.data());
        for (std::string& w : c.Words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        TroxOptions options;
        std::string error;
        EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), options, error));
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
}

// The watching page's option list is the --help text, word for word: both come from the one
// table the command line is read with, and the page's copy must not fall behind it.
TEST(Startup, DocsListTheOptionsAsHelpDoes) {
    // TROX_SOURCE_DIR is fixed at build time, so the page is read from the source tree wherever
    // the tests run.
    std::ifstream file(std::string(TROX_SOURCE_DIR) + "/docs/watching.md");
    ASSERT_TRUE(file.is_open());
    std::stringstream page;
    page << file.rdbuf();
    const std::string text = page.str();
    const std::string opening = "<!-- trox --help -->\n```\n";
    const size_t start = text.find(opening);
    ASSERT_NE(start, std::string::npos) << "docs/watching.md has no \"<!-- trox --help -->\" block";
    // The compared text runs from just after the opening fence line to the next fence line. It
    // must equal UsageText byte for byte, its last newline included.
    const size_t from = start + opening.size();
    const size_t end = text.find("```\n", from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.substr(from, end - from), UsageText())
        << "copy the output of trox --help into the block of docs/watching.md";
}

TEST(Startup, KeyboardFilterPassesOnlyEscapeUnderSlashB) {
    HookKeyboard();
    EmptyKeys();
    // With AllowEscape off, every code is dropped, 0x01 included.
    AllowEscape = false;
    for (uint8_t code : {0x01, 0x1C, 0x39, 0x81})
        KeyboardFilter(code);
    EXPECT_FALSE(KeyPressed());

    AllowEscape = true;
    // With it on, every code in this list is dropped, including those with the top bit set; only
    // 0x01, sent next, is kept.
    for (uint8_t code : {0x1C, 0x81, 0x9C})
        KeyboardFilter(code); // other keys, releases
    EXPECT_FALSE(KeyPressed());
    KeyboardFilter(0x01);
    // The key stays waiting until it is read.
    EXPECT_TRUE(KeyPressed());
    // Checking a second time does not consume the key; only ReadKey does.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0x01);
    EXPECT_FALSE(KeyPressed());

    // Once unhooked, nothing arrives.
    UnhookKeyboard();
    // Unhooking stops the filter even though AllowEscape is still true.
    KeyboardFilter(0x01);
    EXPECT_FALSE(KeyPressed());
    // AllowEscape is global, so it is put back for the tests that follow.
    AllowEscape = false;
}

TEST(Startup, FrameCountCrossesSixteenBitsWhole) {
    // Starting one below 65536 shows the count is wider than 16 bits: 65535 plus one reads 65536,
    // not 0.
    FrameCount = 65535;
    CountFrame();
    EXPECT_EQ(FrameCount.load(), 65536u);

    // A reader beside the counting clock never sees a count go back or skip ahead.
    FrameCount = 65000;
    std::atomic<bool> done{false};
    // The second thread counts 200000 frames while this one polls. Each reading must be no smaller
    // than the last and no larger than 65000 + 200000.
    std::thread clock([&] {
        for (int i = 0; i < 200000; ++i)
            CountFrame();
        done = true;
    });
    uint32_t last = FrameCount.load();
    while (!done) {
        const uint32_t now = FrameCount.load();
        ASSERT_GE(now, last);
        ASSERT_LE(now, 65000u + 200000u);
        last = now;
    }
    clock.join();
    // After the join every increment has landed: 65000 + 200000 = 265000.
    EXPECT_EQ(FrameCount.load(), 265000u);
}
