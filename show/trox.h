// The program entry of the show, behind the thin main.
#pragma once

// Runs the whole show from the command line and returns the exit code.
int RunTrox(int argc, char** argv);
