// The program entry of the show, behind the thin main.
#pragma once

#include "show/options.h"

// Plays the three parts in order on the platform installed, with the keyboard hooked: the show
// itself, without the program's options, data checks and sound set-up around it.
void RunShow();
// Runs the whole show from the command line and returns the exit code.
int RunTrox(int argc, char** argv);
// Runs the show as Options ask (parsed from a command line, then changed as a caller likes:
// the benchmarks choose encoder settings) and returns the exit code.
int RunTroxWith(TroxOptions options);
