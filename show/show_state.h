// What the parts of the show share with the program entry, and the one reset of it all.
#pragma once

#include <cstdint>

#include "engine3d/object3d.h"

// The main part's three objects, loaded at its start.
extern Object3D TroxObject, TabletObject, KnotObject;
// How far the black shutter triangles have closed (the opening's mask scene) or the black
// wedges have moved in (the main part's last scene): 0..1.
extern double ShutterLevel;

// Puts every piece of the show's state back as the program starts: the frame counters, the
// random generator, the player record, the key buffer, the renderer's settings, the shared
// globals and the score's place. In-process tests start from it, as the program entry does.
void ResetShow();
