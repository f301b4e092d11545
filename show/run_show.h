// The show itself: its three parts in order, without the program's options, data checks and
// sound set-up around it.
#pragma once

// Plays the three parts in order on the platform installed, with the keyboard hooked.
void RunShow();
