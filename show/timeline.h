// The timeline of a run: one line per scene begin, end and named mark (and, when asked, per
// pass), so that where the scenes change can be read and checked. Columns, separated by
// spaces: show frame (frames shown so far), FrameCount, Position, Row, event (begin, end, mark,
// frame), scene id, and a mark's name. Position and Row are those of PlayerInfo as last
// fetched: the timeline never fetches it (fetching clears NewRow).
#pragma once

#include <string>

// Starts writing the timeline to Path (every pass too with EveryPass). False with Error set
// when the file cannot be made.
bool OpenTimeline(const std::string& path, bool everyPass, std::string& error);
// Finishes the file; the timeline is off again.
void CloseTimeline();
// True when the timeline is written and wants a line per pass.
bool TimelineWantsPasses();
// Writes one line for Event of scene SceneId (Mark: the mark's name, or nullptr).
void WriteTimeline(const char* event, const char* sceneId, const char* mark = nullptr);
