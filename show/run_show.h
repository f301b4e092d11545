// The show itself: its three parts in order, without the program's options, data checks and
// sound set-up around it.
#pragma once

#include "show/kept_starts.h"

// Plays the parts in order from First on the platform installed, with the keyboard hooked
// (from a scene's start, the show's state there must have been put back: ResumeNearestStart).
void RunShow(ShowPart first = ShowPart::Opening);
