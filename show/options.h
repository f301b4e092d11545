// The command line: the show's own first parameter ("/B") and the port's long options.
#pragma once

#include <string>

#include "platform/offline_backend.h"
#include "platform/sdl_backend.h"

struct TroxOptions {
    std::string FirstParameter; // the show's first parameter, "" when there is none
    bool HasFirstParameter = false;
    std::string DataDir = ".";
    bool RunOffline = false;
    OfflineOptions Offline;
    LiveOptions Live;
    bool Help = false;
    bool Version = false;
};

// Parses the command line. GNU-style long options may stand anywhere; the first argument that
// is not an option is the show's first parameter. Returns false with Error set on a bad call.
bool ParseOptions(int argc, char** argv, TroxOptions& options, std::string& error);

// The --help text.
std::string UsageText();
