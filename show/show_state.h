// What the program entry shares with the parts of the show.
#pragma once

#include <cstdint>

struct ModuleHandle;

// The display frame period measured at start-up, handed to the frame synchronisation.
extern uint16_t SyncValue;
// The main part's module, "just.s3m".
extern ModuleHandle* MainModule;
