// The option-table reader the programs share, and the bash completion it makes for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/option_table.h"
#include "support/show_runner.h"

namespace {
// A small program's options: what each call read, or why it was refused.
struct Toy {
    // Each handler appends "name=value;" or "name;", so one string records which options and words
    // were read and in what order.
    std::string Log;
};

// The rows cover a long-only option with a value, a short-and-long option with a value, a flag
// without a value, and a row with no help text. The expected errors below put the empty-path
// refusal on the data row.
const OptionRow<Toy> ToyTable[] = {
    {{"data", 0, "DIR", true, "the data"},
     [](Toy& t, const char* value, std::string&) {
         t.Log += std::string("data=") + value + ";";
         return true;
     }},
    {{"count", 'c', "N", false, "a count\nover two lines"},
     [](Toy& t, const char* value, std::string& error) {
         // Returning false with the error filled in stops the reader; the case {"--count", "bad"}
         // expects exactly this text back.
         if (std::string(value) == "bad") {
             error = "--count takes a number";
             return false;
         }
         t.Log += std::string("count=") + value + ";";
         return true;
     }},
    {{"quiet", 'q', nullptr, false, "say less"},
     [](Toy& t, const char*, std::string&) {
         t.Log += "quiet;";
         return true;
     }},
    {{"secret", 0, nullptr, false, nullptr},
     [](Toy& t, const char*, std::string&) {
         t.Log += "secret;";
         return true;
     }},
};

// Reads Words (after the program's name) against the toy table; the log, or "error: ...".
std::string Read(std::vector<std::string> words) {
    // The pointers come from the strings in Words, which outlive the call. The trailing nullptr
    // ends the array as a C argv does, and the count handed over is size - 1 so it is not counted.
    std::vector<char*> argv;
    std::string program = "toy";
    argv.push_back(program.data());
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Toy toy;
    std::string error;
    // Words that are not options come here in command-line order. "refused" fails with a reason,
    // which Read reports as "error: no such word".
    const auto onWord = [&](const char* word, std::string& why) {
        if (std::string(word) == "refused") {
            why = "no such word";
            return false;
        }
        toy.Log += std::string("word=") + word + ";";
        return true;
    };
    // On failure only the error is returned; whatever the log held so far is dropped.
    if (!ReadCommandLine<Toy>(static_cast<int>(argv.size() - 1), argv.data(), ToyTable, toy, onWord,
                              error))
        return "error: " + error;
    return toy.Log;
}

// Completes word Word of Line (bash words) with Program's completion, as bash would on Tab;
// the words offered, on one line.
std::string Complete(const std::string& program, const std::string& line, int word) {
    // The shell function to call depends on the program: "_trox" for the show tool, "_trox_setup"
    // for any other.
    const std::string function = program == TROX_SHOW_TOOL ? "_trox" : "_trox_setup";
    // The script sources what the program prints for --completion and sets COMP_WORDS and
    // COMP_CWORD as bash does on Tab. It then calls the function and echoes COMPREPLY
    // space-joined, so "trox --sc" at word 1 yields "--scene --screenshot-dir" plus echo's
    // newline.
    const std::string script = "source <(" + Quote(program) + " --completion) && COMP_WORDS=(" +
                               line + ") && COMP_CWORD=" + std::to_string(word) + " && " +
                               function + "; echo \"${COMPREPLY[*]}\"";
    return RunShellCommand("bash -c " + Quote(script)).Output;
}
} // namespace

TEST(OptionTable, ReadsEachFormInItsPlaceAndRefusesWhatTheTableDoesNot) {
    struct Case {
        std::vector<std::string> Words;
        std::string Read;
    } cases[] = {
        {{"--data", "d", "--count=3", "-q"}, "data=d;count=3;quiet;"},
        {{"-c", "7", "one", "--quiet", "two"}, "count=7;word=one;quiet;word=two;"},
        {{"-c7", "--secret"}, "count=7;secret;"},
        {{"--quiet", "--", "--data", "x"}, "quiet;word=--data;word=x;"},
        {{"--data", ""}, "error: --data needs a path, not an empty one"},
        {{"--count"}, "error: --count needs a value"},
        {{"-c"}, "error: --count needs a value"},
        {{"--count", "bad"}, "error: --count takes a number"},
        {{"--loud"}, "error: unknown option: --loud"},
        {{"-x"}, "error: unknown option: -x"},
        {{"ok", "refused"}, "error: no such word"},
    };
    // Every case has at least one word, so front() is valid as the failure label.
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.Words), c.Read) << c.Words.front();
}

TEST(OptionTable, UsageLinesLeaveOutHiddenOptions) {
    const std::vector<OptionDescription> descriptions = DescriptionsOf<Toy>(ToyTable);
    // With width 16, "  --data DIR" pads to 16 characters before its help. The second help line of
    // count is indented to the same column, and secret, which has no help text, gets no line.
    EXPECT_EQ(OptionLines(descriptions, 16), "  --data DIR    the data\n"
                                             "  -c, --count N a count\n"
                                             "                over two lines\n"
                                             "  -q, --quiet   say less\n");
}

// The completion a shell sources: options, folders for a DIR, files for another path, the
// words a value takes, and nothing for a value no one can guess.
TEST(OptionTable, BashCompletionOffersWhatEachProgramTakes) {
    // The completion can only be run through bash, so the test is skipped where none is found.
    if (RunShellCommand("command -v bash >/dev/null").ExitCode != 0) GTEST_SKIP() << "no bash";
    const std::string trox = TROX_SHOW_TOOL, setup = TROX_SETUP_TOOL;
    const auto dir = FreshFolder("completion");
    // One file and one folder: the --data case must offer only the folder, and the --video case
    // must offer the file matching "show".
    WriteFile(dir / "show.mp4", {1});
    std::filesystem::create_directories(dir / "shots");
    // Quoted so that a folder path containing spaces stays one bash word.
    const std::string in = Quote(dir.string() + "/");
    struct Case {
        std::string Program, Line;
        int Word;
        std::string Offered;
    } cases[] = {
        {trox, "trox --sc", 1, "--scene --screenshot-dir\n"},
        {trox, "trox /", 1, "/B\n"},
        {trox, "trox --fullscreen --scene main.", 3,
         "main.1 main.2 main.3 main.4 main.5 main.6 "
         "main.7 main.8\n"},
        {trox, "trox --until closing.t", 2, "closing.title\n"},
        {trox, "trox --data " + in, 2, dir.string() + "/shots\n"},
        {trox, "trox --video " + in + "show", 2, dir.string() + "/show.mp4\n"},
        {trox, "trox --every ''", 2, "\n"},
        {trox, "trox --comp", 1, "\n"},
        {setup, "trox-setup --device s", 2, "sb\n"},
        {setup, "trox-setup --mode stereo", 2, "stereo8 stereo16\n"},
        {setup, "trox-setup --ver", 1, "--version\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Complete(c.Program, c.Line, c.Word), c.Offered) << c.Line;
}

// trox-content reads its command line with the same reader: one thing to do, or its usage.
TEST(OptionTable, ContentGeneratorDoesOneThingOrShowsItsUsage) {
    const auto dir = FreshFolder("content-options");
    const std::string icon = (dir / "icon.png").string();
    struct Case {
        std::string Arguments;
        int ExitCode;
    } cases[] = {
        {"", 2},
        {"--music-report extra", 2},
        {"--icon 8 " + Quote(icon), 2},
        {"--icon 64", 2},
        {"--icon 64 a b", 2},
        {"--music-report --contact-sheet " + Quote(dir.string()), 2},
        {"--nonsense", 2},
        {"--help", 0},
        {"--icon 32 " + Quote(icon), 0},
    };
    for (const Case& c : cases) {
        const ShowRun run = RunShellCommand(Quote(TROX_CONTENT_TOOL) + " " + c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments << "\n" << run.Output;
        // Refused command lines must both exit with 2 and print the usage text.
        if (c.ExitCode != 0) {
            EXPECT_NE(run.Output.find("usage: trox-content"), std::string::npos) << c.Arguments;
        }
    }
    // The last case exits 0, and this also checks that it actually wrote a picture of more than 8
    // bytes.
    EXPECT_GT(ReadFile(icon).size(), 8u) << "--icon 32 wrote no picture";
}
