// Reading the show's timeline file, and the default data set the show runs on in tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One line of a timeline: show frame, FrameCount, Position, Row, event, scene, mark.
struct TimelineLine {
    uint64_t Frame = 0;
    uint32_t FrameCount = 0;
    unsigned Position = 0;
    unsigned Row = 0;
    std::string Event;
    std::string Scene;
    std::string Mark;
};

std::vector<TimelineLine> ReadTimeline(const std::filesystem::path& path);

// One scene of a timeline: its begin and end lines and the frame lines between.
struct TimelineScene {
    TimelineLine Begin;
    TimelineLine End;
    std::vector<TimelineLine> Passes; // the "frame" lines
    std::vector<TimelineLine> Marks;
};
std::vector<TimelineScene> TimelineScenes(const std::vector<TimelineLine>& lines);
// The scene called Id in Scenes, or nullptr.
const TimelineScene* FindScene(const std::vector<TimelineScene>& scenes, const std::string& id);

// The default data set, written by the content generator once per test process.
std::filesystem::path DefaultShowData();

// A run of the show with its timeline, a line per pass, and what it printed.
struct TimedRun {
    int ExitCode = -1;
    std::vector<TimelineScene> Scenes;
    std::string Output;
};
// Runs the show offline on Data with Arguments and reads its timeline.
TimedRun RunWithTimeline(const std::filesystem::path& data, std::vector<std::string> arguments);
// The whole default show, run once for all the test processes of one build of the program.
const TimedRun& WholeShowRun();
