// Timing the show's scenes ahead, by running it unseen from its start: the scene list
// (--list-scenes) and where the stretch a render makes ends (its progress line).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "show/scene.h"

// The scenes of a run from the show's start to Until's end (the show's end when empty), found by
// running it unseen: no window, no output, the music mixed unheard and exactly 1/70 s a frame,
// so the frames are those any exact run has. Installs its own backend and leaves the show reset
// with the headless one installed.
std::vector<SceneSpan> ScenesOfRun(const std::string& until);

// --list-scenes: a line per scene (id, start and length as m:ss.ff, title), and how long finding
// them took on standard error.
void ListScenes(std::ostream& out);

// --list-data-files: a line per data file the show reads (trox.cfg among them), in the order it
// first opens them: the scene whose first frame needs it (the next scene for a file opened
// between scenes) and the file's name in the data set. What a scene reads is what every scene
// after it needs too, since a run that starts there runs the show unseen from its start.
void ListDataFiles(std::ostream& out);

// The show frame a render is expected to end at, for its progress line: the end of the scene
// Until names (found by an unseen run) or of the whole show, and MaxFrames when sooner (0: no
// limit).
uint64_t ExpectedEndFrame(const std::string& until, uint64_t maxFrames);
