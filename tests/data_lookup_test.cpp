// Where the data set and the sound settings are found: the lookup's order as pure cases, and
// what the programs do in each place with the settings present, missing or impossible to save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "assets/data_lookup.h"
#include "sound/sound_config.h"
#include "support/quick_show.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

namespace fs = std::filesystem;

TEST(DataLookup, FindsTheNamedThenTheCurrentThenTheInstalledData) {
    struct Case {
        const char* What;
        LookupInputs Inputs; // named, $XDG_DATA_HOME, $XDG_DATA_DIRS, $XDG_CONFIG_HOME, $HOME,
                             // the program's own data folder
        std::set<std::string> Holding; // the folders that hold the data set
        DataPlace Place;
        const char* DataDir;
        const char* Settings;
    } cases[] = {
        {"named wins over a data set here",
         {"mine", "", "", "", "/home/u", ""},
         {".", "/usr/share/trox"},
         DataPlace::Named,
         "mine",
         ""},
        {"the current folder holds it",
         {"", "", "", "", "/home/u", ""},
         {".", "/usr/share/trox"},
         DataPlace::Current,
         ".",
         ""},
        {"the user's own data folder",
         {"", "", "", "", "/home/u", ""},
         {"/home/u/.local/share/trox", "/usr/share/trox"},
         DataPlace::Installed,
         "/home/u/.local/share/trox",
         "/home/u/.config/trox/trox.cfg"},
        {"the XDG variables",
         {"", "/x/data", "", "/x/config", "/home/u", ""},
         {"/x/data/trox"},
         DataPlace::Installed,
         "/x/data/trox",
         "/x/config/trox/trox.cfg"},
        {"the program's own installation before the system's",
         {"", "", "", "", "/home/u", "/opt/t/bin/../share/trox"},
         {"/opt/t/share/trox", "/usr/share/trox"},
         DataPlace::Installed,
         "/opt/t/share/trox",
         "/home/u/.config/trox/trox.cfg"},
        {"the default system folders, /usr/local first",
         {"", "", "", "", "/home/u", ""},
         {"/usr/local/share/trox", "/usr/share/trox"},
         DataPlace::Installed,
         "/usr/local/share/trox",
         "/home/u/.config/trox/trox.cfg"},
        {"relative paths in the variables are ignored",
         {"", "data", "share:/a/share:", "cfg", "/home/u", ""},
         {"data/trox", "share/trox", "/a/share/trox", "/usr/share/trox"},
         DataPlace::Installed,
         "/a/share/trox",
         "/home/u/.config/trox/trox.cfg"},
        {"no home: nowhere to keep the settings",
         {"", "", "", "", "", ""},
         {"/usr/share/trox"},
         DataPlace::Installed,
         "/usr/share/trox",
         ""},
        {"a relative home counts as none",
         {"", "", "", "", "home", ""},
         {"home/.local/share/trox", "/usr/share/trox"},
         DataPlace::Installed,
         "/usr/share/trox",
         ""},
        {"no data set anywhere: the current folder, as before",
         {"", "", "", "", "/home/u", ""},
         {},
         DataPlace::Current,
         ".",
         ""},
    };
    for (const Case& c : cases) {
        const DataLookup found = LookUpData(
            c.Inputs, [&](const fs::path& dir) { return c.Holding.count(dir.string()) > 0; });
        EXPECT_EQ(found.Place, c.Place) << c.What;
        EXPECT_EQ(found.DataDir, fs::path(c.DataDir)) << c.What;
        EXPECT_EQ(found.SettingsFile, fs::path(c.Settings)) << c.What;
    }
}

TEST(DataLookup, ListsEachInstalledFolderOnceInOrder) {
    LookupInputs inputs;
    inputs.DataDirs = "/usr/share:/opt/x:/usr/share/";
    inputs.Home = "/home/u";
    inputs.ProgramData = "/usr/bin/../share/trox";
    const std::vector<fs::path> expected = {"/home/u/.local/share/trox", "/usr/share/trox",
                                            "/opt/x/trox"};
    EXPECT_EQ(InstalledDataDirs(inputs), expected);
}

// The list of files that make a data set is the set the content generator writes.
TEST(DataLookup, TheDataSetIsWhatTheGeneratorWrites) {
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(DefaultShowData()))
        if (entry.path().filename() != "trox.cfg") written.insert(entry.path().filename());
    const std::set<std::string> listed(DataSetFiles().begin(), DataSetFiles().end());
    EXPECT_EQ(listed, written);
    EXPECT_TRUE(HoldsDataSet(DefaultShowData()));

    // One file missing, or present only in another case, as DOS names may be.
    const fs::path dir = FreshFolder("data-set-check");
    for (const std::string& name : DataSetFiles())
        WriteFile(dir / name, {1});
    fs::rename(dir / "knot.o3d", dir / "KNOT.O3D");
    EXPECT_TRUE(HoldsDataSet(dir));
    fs::remove(dir / "seele.s3m");
    EXPECT_FALSE(HoldsDataSet(dir));
}

namespace {
// A machine for one case: an installed data set in the XDG data folder, a home, a working
// folder, and no other installation the lookup could find.
struct Machine {
    fs::path Root, Home, Work, Installed, Config;

    explicit Machine(const std::string& name) {
        Root = FreshFolder("lookup-" + name);
        Home = Root / "home";
        Work = Root / "work";
        Installed = Root / "share" / "trox";
        Config = Root / "config";
        fs::create_directories(Home);
        fs::create_directories(Work);
        fs::create_directories(Installed.parent_path());
        fs::rename(QuickShowData("lookup-data-" + name), Installed);
    }
    fs::path UserSettings() const { return Config / "trox" / "trox.cfg"; }
    void WriteUserSettings(const std::vector<uint8_t>& bytes) const {
        fs::create_directories(UserSettings().parent_path());
        WriteFile(UserSettings(), bytes);
    }

    // Runs Program (trox or trox-setup) in Work with this machine's environment.
    ShowRun Run(const std::string& program, const std::vector<std::string>& arguments) const {
        const std::string environment =
            "cd " + Quote(Work.string()) + " && export HOME=" + Quote(Home.string()) +
            " XDG_DATA_HOME=" + Quote((Root / "share").string()) +
            " XDG_CONFIG_HOME=" + Quote(Config.string()) + " XDG_DATA_DIRS=/nonexistent";
        if (program == "trox") return RunTroxProgram(arguments, environment);
        std::string command = environment + "; exec " + Quote(TROX_SETUP_TOOL);
        for (const std::string& argument : arguments)
            command += " " + Quote(argument);
        return RunShellCommand("bash -c " + Quote(command + " </dev/null 2>&1"));
    }
};

std::vector<uint8_t> DefaultSettings() {
    const auto bytes = EncodeSoundConfig(SoundConfig{});
    return {bytes.begin(), bytes.end()};
}
} // namespace

// Each place the data can be in, with the settings present, missing or impossible to save:
// the show's exit code, what it says, and the user's settings file afterwards.
TEST(DataLookup, TheShowInEachPlaceWithTheSettingsPresentMissingOrUnwritable) {
    const std::vector<uint8_t> silence = SoundConfigFile(4);
    struct Case {
        const char* What;
        std::function<void(Machine&)> Prepare;
        std::vector<std::string> Arguments; // before --offline --max-frames 3
        int ExitCode;
        const char* Says;      // in the output ("" for nothing in particular)
        const char* NeverSays; // not in the output
        std::optional<std::vector<uint8_t>> UserSettingsAfter; // nullopt: no such file
    } cases[] = {
        {"named folder without trox.cfg: the show's refusal",
         [](Machine& m) { fs::create_directories(m.Work / "mine"); },
         {"--data", "mine"},
         0,
         "YOU MUST RUN SETUP FIRST.",
         "saved",
         std::nullopt},
        {"current folder holds the data without trox.cfg: the show's refusal",
         [](Machine& m) {
             for (const auto& entry : fs::directory_iterator(m.Installed))
                 if (entry.path().filename() != "trox.cfg")
                     fs::copy_file(entry.path(), m.Work / entry.path().filename());
         },
         {},
         0,
         "YOU MUST RUN SETUP FIRST.",
         "saved",
         std::nullopt},
        {"current folder with its trox.cfg: plays with it",
         [](Machine& m) {
             fs::remove(m.Work);
             fs::copy(m.Installed, m.Work);
         },
         {},
         0,
         "",
         "SETUP",
         std::nullopt},
        {"installed, settings missing: the defaults are saved, and it plays",
         [](Machine&) {},
         {},
         0,
         "saved the default sound settings",
         "SETUP",
         DefaultSettings()},
        {"installed, settings present: plays with them, unchanged",
         [&](Machine& m) { m.WriteUserSettings(silence); },
         {},
         0,
         "",
         "saved",
         silence},
        {"installed, settings present but write-protected: read as they are",
         [&](Machine& m) {
             m.WriteUserSettings(silence);
             fs::permissions(m.UserSettings(), fs::perms::owner_read);
         },
         {},
         0,
         "",
         "SETUP",
         silence},
        {"installed, settings cannot be saved: plays with the data set's defaults",
         [](Machine& m) { WriteFile(m.Config, {1}); },
         {},
         0,
         "cannot save sound settings",
         "SETUP",
         std::nullopt},
        {"installed, settings broken: a sound error, the file left alone",
         [](Machine& m) {
             m.WriteUserSettings({1, 2, 3});
         },
         {},
         1,
         "MIDAS Error",
         "saved",
         std::vector<uint8_t>{1, 2, 3}},
    };
    int index = 0;
    for (const Case& c : cases) {
        Machine machine("show-" + std::to_string(index++));
        c.Prepare(machine);
        std::vector<std::string> arguments = c.Arguments;
        arguments.insert(arguments.end(), {"--offline", "--max-frames", "3"});
        const ShowRun run = machine.Run("trox", arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.What << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << c.What;
        EXPECT_EQ(run.Output.find(c.NeverSays), std::string::npos) << c.What << "\n" << run.Output;
        std::error_code ec;
        if (c.UserSettingsAfter) {
            EXPECT_EQ(ReadFile(machine.UserSettings()), *c.UserSettingsAfter) << c.What;
        } else {
            EXPECT_FALSE(fs::exists(machine.UserSettings(), ec)) << c.What;
        }
    }
}

// A program copied alone finds no data set: it says so and names every place it looked in,
// rather than asking for a setup that cannot help.
TEST(DataLookup, WithNoDataSetAnywhereTheShowNamesThePlacesItLookedIn) {
    Machine machine("nowhere");
    fs::remove_all(machine.Installed);
    const ShowRun run = machine.Run("trox", {"--offline", "--max-frames", "3"});
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_EQ(run.Output.rfind("trox: no data set found", 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find("  " + fs::canonical(machine.Work).string() +
                              " (the current folder)\n  " + machine.Installed.string() + "\n"),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(run.Output.find("SETUP"), std::string::npos) << run.Output;
}

// The setup program writes the file the show reads: beside named or current data, else the
// user's own, making its folder (private to the user) when it is missing.
TEST(DataLookup, SetupWritesTheSettingsTheShowReads) {
    Machine installed("setup-installed");
    ShowRun run = installed.Run("trox-setup", {"--device", "none"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find(installed.UserSettings().string()), std::string::npos) << run.Output;
    EXPECT_EQ(ReadFile(installed.UserSettings()), SoundConfigFile(4));
    struct stat info {};
    ASSERT_EQ(::stat(installed.UserSettings().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The data set's own defaults stay as they were.
    EXPECT_EQ(ReadFile(installed.Installed / "trox.cfg"), SoundConfigFile(-1));
    run = installed.Run("trox", {"--offline", "--max-frames", "3"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("saved"), std::string::npos) << run.Output;

    Machine current("setup-current");
    fs::remove(current.Work);
    fs::copy(current.Installed, current.Work);
    run = current.Run("trox-setup", {"--device", "none"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ReadFile(current.Work / "trox.cfg"), SoundConfigFile(4));
    EXPECT_FALSE(fs::exists(current.UserSettings()));

    Machine named("setup-named");
    fs::create_directories(named.Work / "mine");
    run = named.Run("trox-setup", {"--data", "mine", "--device", "none"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ReadFile(named.Work / "mine" / "trox.cfg"), SoundConfigFile(4));
    EXPECT_FALSE(fs::exists(named.UserSettings()));
}
