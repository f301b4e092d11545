// What the program entry shares with the parts of the show.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"

struct ModuleHandle;

// The display frame period measured at start-up, handed to the frame synchronisation.
extern uint16_t SyncValue;
// The main part's module, "just.s3m".
extern ModuleHandle* MainModule;
// The main part's three objects, loaded at start-up.
extern Object3D TroxObject, TabletObject, KnotObject;
