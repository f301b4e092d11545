// The sound settings of someone playing the installed show: their own trox.cfg in their config
// folder, made from the default settings the first time the show runs.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "assets/data_lookup.h"

// Makes sure the show has settings to read for installed data Where: the user's own trox.cfg
// when it is there (whatever it holds: the sound system reads it and says what is wrong);
// else the defaults (detect the output, 44100 Hz) saved there as a new file; else, when it
// cannot be saved, the data set's own trox.cfg. Returns the file to read ("" for the data
// set's) and tells Notes in one line what it saved or why it could not.
std::filesystem::path PrepareUserSettings(const DataLookup& where, std::ostream& notes);

// Creates Dir, the folder of the user's settings, and the folders above it that are missing,
// readable by the user only (as the XDG base directory rules ask of the folders a program
// makes there). False with Why set when it cannot.
bool MakeSettingsFolder(const std::filesystem::path& dir, std::string& why);
