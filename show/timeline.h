// The timeline of a run: one line per scene begin, end and named mark (and, when asked, per
// pass), so that where the scenes change can be read and checked. Columns, separated by
// spaces: show frame (frames shown so far), FrameCount, Position, Row, event (begin, end, mark,
// frame), scene id, and a mark's name. Position and Row are those of PlayerInfo as last
// fetched: the timeline never fetches it (fetching clears NewRow).
#pragma once

#include <string>

// Thrown when the timeline cannot be written (a full disk): the run ends and Message says
// which file and why.
struct TimelineFailure {
    std::string Message;
};

// Starts writing the timeline to Path (every pass too with EveryPass). False with Error set
// when the file cannot be made.
bool OpenTimeline(const std::string& path, bool everyPass, std::string& error);
// Writes the rest of the timeline and closes it; false with Error set (the file and the
// reason) when the file did not get all of it. The timeline is off again either way.
bool FinishTimeline(std::string& error);
// Closes the timeline after a run that failed or was stopped, keeping what it got so far (a
// write that fails now is not told: the run has failed already).
void CloseTimeline();
// True when the timeline is written and wants a line per pass.
bool TimelineWantsPasses();
// Writes one line for Event of scene SceneId (Mark: the mark's name, or nullptr). Lines are
// written a few KiB at a time; a write that fails throws TimelineFailure, and the file keeps
// only the whole lines it got.
void WriteTimeline(const char* event, const char* sceneId, const char* mark = nullptr);
