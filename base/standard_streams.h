// The standard streams: descriptors 0, 1 and 2 kept from being taken by the program's own files,
// and standard output checked before the program says it succeeded.
#pragma once

#include <string>

// The standard descriptors 0, 1 and 2 that were closed when the program began, each opened on
// /dev/null now, so that no file the program opens later takes their place and gets messages
// meant for the terminal. Call first thing in main, before anything opens a file; what it found
// is kept for StandardOutputWritten.
struct ClosedStandardStreams {
    bool Input = false;
    bool Output = false;
    bool Errors = false;
};
ClosedStandardStreams FillClosedStandardStreams();

// Holds what is written to standard output (when it is not a terminal) until
// StandardOutputWritten, so that the write that fails, and its reason, come there.
void HoldStandardOutput();

// Flushes standard output and tells whether all that was written to it arrived: false with Why
// set on a failed write (a full disk, /dev/full) or when it was closed at the start.
bool StandardOutputWritten(std::string& why);
