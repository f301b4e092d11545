// What the installed program brings besides itself: the desktop entry, the metainfo and the
// manual pages pass their validators, the manual pages list every option, and the icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "content/pictures/app_icon.h"
#include "support/show_runner.h"

namespace {
bool Installed(const std::string& program) {
    return RunShellCommand("command -v " + program + " >/dev/null").ExitCode == 0;
}

const std::string Packaging = TROX_PACKAGING_DIR;

// The long options a --help text lists.
std::set<std::string> LongOptions(const std::string& help) {
    std::set<std::string> names;
    const std::regex option("(^|[ ,\\[])--([a-z][a-z-]*)");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        names.insert((*it)[2]);
    return names;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(Packaging, DesktopEntryMetainfoAndManualPagesPassTheirValidators) {
    for (const char* tool : {"desktop-file-validate", "appstreamcli", "man"})
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string id = TROX_APP_ID;
    ShowRun run =
        RunShellCommand("desktop-file-validate " + Quote(Packaging + "/" + id + ".desktop"));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    run = RunShellCommand("appstreamcli validate --no-net --pedantic " +
                          Quote(Packaging + "/" + id + ".metainfo.xml"));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("E:"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("W:"), std::string::npos) << run.Output;
    for (const char* page : {"trox.6", "trox-setup.6"}) {
        // man's own warnings (bad requests, lines that do not fit) come on standard error.
        run = RunShellCommand("(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 -Z " +
                              Quote(Packaging + "/man/" + page) + " >/dev/null)");
        EXPECT_EQ(run.ExitCode, 0) << page << run.Output;
        EXPECT_EQ(run.Output, "") << page;
    }
}

// Every option each program's --help gives is described in its manual page.
TEST(Packaging, ManualPagesDescribeEveryOption) {
    struct Case {
        std::string Program, Page;
    } cases[] = {{TROX_SHOW_TOOL, "trox.6"}, {TROX_SETUP_TOOL, "trox-setup.6"}};
    for (const Case& c : cases) {
        const ShowRun help = RunShellCommand(Quote(c.Program) + " --help");
        ASSERT_EQ(help.ExitCode, 0) << help.Output;
        const std::set<std::string> options = LongOptions(help.Output);
        EXPECT_GT(options.size(), 5u) << help.Output;
        const std::string page = ReadText(Packaging + "/man/" + c.Page);
        for (const std::string& name : options) {
            std::string escaped = "\\-\\-" + name;
            for (size_t at = 4; (at = escaped.find('-', at)) != std::string::npos; at += 2)
                escaped.insert(at, "\\");
            EXPECT_NE(page.find(escaped), std::string::npos) << c.Page << " lacks --" << name;
        }
    }
}

// The icon is the rounded square with the gold letter: clear corners, opaque inside, the
// letter's gold at its middle, at every size the theme asks for.
TEST(Packaging, IconIsOpaqueInsideItsRoundedSquareOnly) {
    for (int size : {16, 48, 128}) {
        const RgbImage icon = content::DrawAppIcon(size);
        ASSERT_TRUE(icon.Alpha);
        ASSERT_EQ(icon.Pixels.size(), static_cast<size_t>(size * size * 4));
        auto pixel = [&](int x, int y) { return &icon.Pixels[(y * size + x) * 4]; };
        EXPECT_EQ(pixel(0, 0)[3], 0) << size;
        EXPECT_EQ(pixel(size - 1, size - 1)[3], 0) << size;
        EXPECT_EQ(pixel(size / 2, size - size / 8)[3], 255) << size;
        const uint8_t* middle = pixel(size / 2, size / 2);
        EXPECT_EQ(middle[3], 255) << size;
        EXPECT_GT(middle[0], middle[2] + 40) << size << ": the letter is gold, not blue";
    }
}
