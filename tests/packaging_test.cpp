// What the installed program brings besides itself: the desktop entry, the metainfo and the
// manual pages pass their validators, the manual pages list every option, and the icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "content/pictures/app_icon.h"
#include "platform/sdl/window_icon.h"
#include "support/show_runner.h"

namespace {
bool Installed(const std::string& program) {
    return RunShellCommand("command -v " + program + " >/dev/null").ExitCode == 0;
}

const std::string Packaging = TROX_PACKAGING_DIR;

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

namespace {
// The options of a --help text, each with the name of its value ("" for none): the lines
// "  [-h, ]--name[ VALUE]" the option table makes (a value's name is in capitals).
std::map<std::string, std::string> HelpOptions(const std::string& help) {
    std::map<std::string, std::string> options;
    const std::regex line("(^|\n)  (-[a-zA-Z], )?--([a-z][a-z-]*)( ([A-Z][^ \n]*))?");
    for (std::sregex_iterator it(help.begin(), help.end(), line), end; it != end; ++it)
        options[(*it)[3]] = (*it)[5];
    return options;
}

// The options the OPTIONS section of a manual page describes, each with the name of its value:
// the ".TP" entries ".B \-\-name", ".BI \-\-name " VALUE"" or ".BR \-h ", " \-\-name".
std::map<std::string, std::string> ManualOptions(const std::string& page) {
    std::map<std::string, std::string> options;
    const size_t from = page.find(".SH OPTIONS\n");
    const size_t to = page.find("\n.SH ", from + 1);
    if (from == std::string::npos) return options;
    const std::string section = page.substr(from, to - from);
    const std::regex entry("\n\\.TP\n\\.B[IR]? (.*)");
    const std::regex name("\\\\-\\\\-([a-z\\\\-]+)( \" ([^\"]+)\")?");
    for (std::sregex_iterator it(section.begin(), section.end(), entry), end; it != end; ++it) {
        const std::string head = (*it)[1];
        std::smatch m;
        if (!std::regex_search(head, m, name)) continue;
        std::string option = m[1], value = m[3];
        for (std::string* text : {&option, &value})
            *text = std::regex_replace(*text, std::regex("\\\\-"), "-");
        options[option] = value;
    }
    return options;
}
} // namespace

// Each manual page lists exactly the options its program's table has, with the same value
// names: an option added to a table and not to the page (or the other way) fails here.
TEST(Packaging, ManualPagesListTheOptionsOfEachTable) {
    struct Case {
        std::string Program, Page;
    } cases[] = {{TROX_SHOW_TOOL, "trox.6"}, {TROX_SETUP_TOOL, "trox-setup.6"}};
    for (const Case& c : cases) {
        const ShowRun help = RunShellCommand(Quote(c.Program) + " --help");
        ASSERT_EQ(help.ExitCode, 0) << help.Output;
        const auto options = HelpOptions(help.Output);
        EXPECT_GT(options.size(), 5u) << help.Output;
        EXPECT_EQ(ManualOptions(ReadText(Packaging + "/man/" + c.Page)), options) << c.Page;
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

// The window shows the icon the menu entry names: the one the build embeds is the generated
// icon, pixel for pixel.
TEST(Packaging, WindowIconIsTheGeneratedIcon) {
    const RgbImage embedded = WindowIcon();
    const RgbImage drawn = content::DrawAppIcon(64);
    EXPECT_EQ(embedded.Width, 64);
    EXPECT_EQ(embedded.Height, 64);
    EXPECT_TRUE(embedded.Alpha);
    EXPECT_TRUE(embedded.Pixels == drawn.Pixels);
}
