// The trox program: runs the show.
#include "base/standard_streams.h"
#include "program/trox.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard stream gets /dev/null, not an output.
    FillClosedStandardStreams();
    return RunTrox(argc, argv);
}
