// The show itself: its three parts in order, without the program's options, data checks and
// sound set-up around it.
#pragma once

#include "show/part_starts.h"

// Plays the parts in order from First on the platform installed, with the keyboard hooked
// (from a later part than the opening, the show's state as that part began must have been
// put back: ResumeNearestPartStart). Each later part's start is passed on the way
// (PassPartStart).
void RunShow(ShowPart first = ShowPart::Opening);
