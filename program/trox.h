// The program entry of the show, behind the thin main: options, data, backend, exit code.
#pragma once

#include "program/options.h"

// Runs the whole show from the command line and returns the exit code.
int RunTrox(int argc, char** argv);
// Runs the show as Options ask (parsed from a command line, then changed as a caller likes:
// the benchmarks choose encoder settings) and returns the exit code.
int RunTroxWith(TroxOptions options);
