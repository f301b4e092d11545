// The trox program: runs the show.
#include "program/trox.h"

int main(int argc, char** argv) {
    return RunTrox(argc, argv);
}
