// The one reset of the show's state.
#pragma once

// Puts every piece of the show's state back as the program starts: the frame counters, the
// random generator, the player record, the key buffer, the renderer's settings and the score's
// place (what a part owns lives in its locals and starts afresh with the part). In-process
// tests start from it, as the program entry does.
void ResetShow();
