// The show's three parts, and the show's state kept at their starts. As a run that has been
// unseen and exact from the show's start (a seek) passes the start of the main part or of the
// closing, everything that part goes on with from the parts before is kept: the graphics with
// the pages and screens, the renderer's settings, the random state, the frame count, the score's
// progress and the sound system's place between two modules. A later jump to a scene of that
// part (or after it) puts that back and runs unseen from the part's start, rather than from the
// show's, to the same frames and samples.
#pragma once

#include <cstdint>

enum class ShowPart : uint8_t { Opening, Main, Closing };

// The part programme scene Index belongs to.
ShowPart PartOfScene(int index);

// The show is at the start of Part: the parts before it are done, its set-up has not begun.
// Keeps the show's state when everything since the show's reset was unseen and exact, no key
// reached the show, and the sound system stands between two modules.
void PassPartStart(ShowPart part);

// On a show just reset whose seek has begun: puts back the state kept at the start of the
// latest part that begins at or before programme scene Index, the sound going on from there,
// and returns that part. The opening, with nothing put back, when no such start is kept (or
// the audio output now mixes at another rate).
ShowPart ResumeNearestPartStart(int index);

// Forgets every part start kept: a new run, whose data and settings may differ.
void ForgetPartStarts();
