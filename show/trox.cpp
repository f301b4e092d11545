// The program entry: start-up, the three parts of the show, shutdown.
#include "show/trox.h"

int RunTrox(int, char**) { return 0; }
