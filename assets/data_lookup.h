// Where the show's data set and its sound settings are looked for: the folder named on the
// command line, the current folder, then the data folders of an installed program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The names of the files the show reads, besides trox.cfg.
const std::vector<std::string>& DataSetFiles();

// What the lookup decides from: the command line, the environment and the program's place.
// An environment variable that is unset or empty is "".
struct LookupInputs {
    std::string NamedDir;   // --data DIR, "" when none was given
    std::string DataHome;   // $XDG_DATA_HOME
    std::string DataDirs;   // $XDG_DATA_DIRS
    std::string ConfigHome; // $XDG_CONFIG_HOME
    std::string Home;       // $HOME
    // The data folder of the installation the running program belongs to (its bin folder's
    // sibling share/trox), "" when unknown.
    std::filesystem::path ProgramData;
};

enum class DataPlace {
    Named,     // --data DIR
    Current,   // the current folder (also when no data set is found anywhere)
    Installed, // a data folder of an installed program
};

struct DataLookup {
    DataPlace Place = DataPlace::Current;
    std::filesystem::path DataDir = ".";
    // Installed data: the user's own trox.cfg, "" when there is no home to keep it in. Named
    // and current data keep trox.cfg beside the data files, and this stays "".
    std::filesystem::path SettingsFile;
    // Installed data without a settings file: why there is no home for it ("$HOME is
    // relative (rel), and $XDG_CONFIG_HOME unset").
    std::string NoSettingsWhy;
};

// The folders an installed data set is looked for in, in order: $XDG_DATA_HOME/trox (by default
// ~/.local/share/trox), the program's own installation, then each of $XDG_DATA_DIRS (by
// default /usr/local/share:/usr/share) with /trox. Relative paths in the variables are ignored,
// as the XDG base directory rules ask; a folder is listed once.
std::vector<std::filesystem::path> InstalledDataDirs(const LookupInputs& inputs);

// $XDG_CONFIG_HOME/trox/trox.cfg, by default ~/.config/trox/trox.cfg; "" when neither variable
// holds an absolute path.
std::filesystem::path UserSettingsFile(const LookupInputs& inputs);

// Why UserSettingsFile has no answer for Inputs: each of $XDG_CONFIG_HOME and $HOME told as
// unset or relative (with its value).
std::string NoSettingsFolderWhy(const LookupInputs& inputs);

// Decides where the data and the settings are: the named folder if there is one; else the
// current folder if it holds the data set; else the first installed folder that does; else
// the current folder, where the show then says what is missing.
DataLookup LookUpData(const LookupInputs& inputs,
                      const std::function<bool(const std::filesystem::path&)>& holdsDataSet);

// The inputs of this process: NamedDir, the environment and the program's own place.
LookupInputs LookupInputsOfThisProcess(const std::string& namedDir);

// Whether Dir holds every file of the data set (each name in any ASCII case).
bool HoldsDataSet(const std::filesystem::path& dir);

// Where the data and the settings are looked for, for --help and trox-setup --help.
const char* LookupHelpText();
