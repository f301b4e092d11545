// Finding the show's data set and its sound settings.
#include "assets/data_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unordered_set>

#include "base/data_files.h"

#ifndef TROX_DATA_FROM_BIN
// The path from the program's bin folder to its installation's data; LookupInputsOfThisProcess
// joins it onto the folder of the running executable. A build may define it otherwise.
#define TROX_DATA_FROM_BIN "../share/trox"
#endif

namespace fs = std::filesystem;

namespace {
// An absolute path from a variable, or "" for one that is unset, empty or relative.
fs::path Absolute(const std::string& value) {
    const fs::path path = value;
    // Example: "/home/a" is kept, while "home/a" and "" both give the empty path, which every
    // caller takes as "not usable".
    return path.is_absolute() ? path : fs::path{};
}

// A base folder of the XDG rules: the variable if it holds an absolute path, else Fallback
// under the home folder ("" when there is no usable home either).
fs::path BaseFolder(const std::string& variable, const std::string& home, const char* fallback) {
    // Example: with the variable "" and home "/home/a", fallback ".config" gives /home/a/.config.
    // With home "rel" as well, the result is "".
    const fs::path given = Absolute(variable);
    if (!given.empty()) return given;
    const fs::path homeDir = Absolute(home);
    return homeDir.empty() ? fs::path{} : homeDir / fallback;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, so unset and empty both become "", as
    // LookupInputs expects.
    return value != nullptr ? value : "";
}
} // namespace

const std::vector<std::string>& DataSetFiles() {
    // A function-local static, built on the first call. The returned reference stays valid for the
    // rest of the run.
    static const std::vector<std::string> names = {
        "seele.s3m",  "just.s3m",    "fasttree.s3m", "def2.pcx",     "trox2.pcx",  "zembre.pcx",
        "odg.pcx",    "water5.pcx",  "wiz64.pcx",    "phong161.pcx", "stone2.pcx", "abst3.pcx",
        "water4.pcx", "dragon5.pcx", "font4.fnt",    "qim.fnt",      "doe.o3d",    "mask.o3d",
        "trox.o3d",   "tablet.o3d",  "knot.o3d",
    };
    return names;
}

std::vector<fs::path> InstalledDataDirs(const LookupInputs& inputs) {
    std::vector<fs::path> dirs;
    // Each folder once, told by a set: a long $XDG_DATA_DIRS takes linear time.
    std::unordered_set<std::string> listed;
    // Empty paths are dropped, and the set compares native strings, so only identical spellings
    // count as one folder.
    auto add = [&dirs, &listed](const fs::path& dir) {
        if (!dir.empty() && listed.insert(dir.native()).second) dirs.push_back(dir);
    };
    const fs::path dataHome = BaseFolder(inputs.DataHome, inputs.Home, ".local/share");
    if (!dataHome.empty()) add(dataHome / "trox");
    // Normalized so that /opt/x/bin/../share/trox becomes /opt/x/share/trox, the same string an
    // $XDG_DATA_DIRS entry of /opt/x/share would add.
    if (!inputs.ProgramData.empty()) add(inputs.ProgramData.lexically_normal());
    const std::string dataDirs =
        inputs.DataDirs.empty() ? "/usr/local/share:/usr/share" : inputs.DataDirs;
    size_t start = 0;
    // The "<=" lets the piece after the last colon be read. For "/a:" the pieces are "/a" and "",
    // and the empty one fails Absolute and is skipped. Likewise "/a::/b" gives "/a", "" and "/b".
    while (start <= dataDirs.size()) {
        // find gives npos when no colon is left; clamping it to the size ends the last piece at
        // the end of the string.
        const size_t colon = std::min(dataDirs.find(':', start), dataDirs.size());
        const fs::path dir = Absolute(dataDirs.substr(start, colon - start));
        if (!dir.empty()) add(dir / "trox");
        start = colon + 1;
    }
    return dirs;
}

fs::path UserSettingsFile(const LookupInputs& inputs) {
    const fs::path configHome = BaseFolder(inputs.ConfigHome, inputs.Home, ".config");
    // Empty when neither $XDG_CONFIG_HOME nor $HOME holds an absolute path.
    return configHome.empty() ? fs::path{} : configHome / "trox" / "trox.cfg";
}

std::string NoSettingsFolderWhy(const LookupInputs& inputs) {
    const auto told = [](const char* name, const std::string& value) {
        // Example: ConfigHome "" and Home "rel" give "$XDG_CONFIG_HOME is unset and $HOME is
        // relative (rel)".
        return std::string(name) + (value.empty() ? " is unset" : " is relative (" + value + ")");
    };
    return told("$XDG_CONFIG_HOME", inputs.ConfigHome) + " and " + told("$HOME", inputs.Home);
}

DataLookup LookUpData(const LookupInputs& inputs,
                      const std::function<bool(const fs::path&)>& holdsDataSet) {
    DataLookup lookup;
    // A named folder is taken without testing it for the data set. Its SettingsFile stays "", so
    // trox.cfg is kept beside the data.
    if (!inputs.NamedDir.empty()) {
        lookup.Place = DataPlace::Named;
        lookup.DataDir = inputs.NamedDir;
        return lookup;
    }
    // Tested before any installed folder, so a full data set in the current folder wins. The
    // default lookup already says Current and ".".
    if (holdsDataSet(".")) return lookup;
    for (const fs::path& dir : InstalledDataDirs(inputs)) {
        if (!holdsDataSet(dir)) continue;
        lookup.Place = DataPlace::Installed;
        lookup.DataDir = dir;
        lookup.SettingsFile = UserSettingsFile(inputs);
        // NoSettingsWhy is filled only here: installed data is the one case that needs a user
        // settings file.
        if (lookup.SettingsFile.empty()) lookup.NoSettingsWhy = NoSettingsFolderWhy(inputs);
        return lookup;
    }
    // No folder holds the data set, so the result stays Current with ".", and the show reports the
    // missing files from there.
    return lookup;
}

LookupInputs LookupInputsOfThisProcess(const std::string& namedDir) {
    LookupInputs inputs;
    inputs.NamedDir = namedDir;
    inputs.DataHome = Environment("XDG_DATA_HOME");
    inputs.DataDirs = Environment("XDG_DATA_DIRS");
    inputs.ConfigHome = Environment("XDG_CONFIG_HOME");
    inputs.Home = Environment("HOME");
    std::error_code ec;
    // This link exists only where /proc does. On any error ProgramData stays "", and
    // InstalledDataDirs then skips it.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) inputs.ProgramData = self.parent_path() / TROX_DATA_FROM_BIN;
    return inputs;
}

bool HoldsDataSet(const fs::path& dir) {
    std::error_code ec;
    // all_of stops at the first file that fails. Errors go into ec and make is_regular_file return
    // false, so a file that cannot be checked counts as missing.
    return std::all_of(DataSetFiles().begin(), DataSetFiles().end(), [&](const std::string& name) {
        return fs::is_regular_file(FindDataFile(dir, name), ec);
    });
}

const char* LookupHelpText() {
    // Nothing here is derived from LookUpData or InstalledDataDirs, so this text must be changed
    // along with them.
    return "Files:\n"
           "  The data files come from --data DIR; without it, from the current folder if it\n"
           "  holds the data set, else from the first of $XDG_DATA_HOME/trox\n"
           "  (~/.local/share/trox), the installation's own share/trox and each of\n"
           "  $XDG_DATA_DIRS with /trox (/usr/local/share/trox, /usr/share/trox) that holds it.\n"
           "  trox.cfg, the sound settings, lies beside named or current data. For installed\n"
           "  data it is $XDG_CONFIG_HOME/trox/trox.cfg (~/.config/trox/trox.cfg): trox-setup\n"
           "  writes it, and the show's first run saves the default settings there.\n";
}
