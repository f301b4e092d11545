// The trox program: runs the show.
#include "show/trox.h"

int main(int argc, char** argv) {
    return RunTrox(argc, argv);
}
