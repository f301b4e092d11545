// The command line: the show's own first parameter ("/B") and the port's long options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/capture/offline_backend.h"
#include "platform/capture/video_options.h"
#include "platform/sdl/sdl_backend.h"

struct TroxOptions {
    std::string FirstParameter; // the show's first parameter, "" when there is none
    bool HasFirstParameter = false;
    std::vector<std::string> IgnoredWords; // words other than an exact "/B", told on standard error
    std::string DataDir; // --data: "" looks in the current folder, then the installed data
    bool RunOffline = false;
    OfflineOptions Offline;
    LiveOptions Live;
    bool RunVideo = false; // --video: render into a video file
    VideoOptions Video;
    bool VideoSizeGiven = false;
    bool ScreenshotDirGiven = false;
    std::string TimelinePath;    // --timeline: where the timeline goes ("" for none)
    bool TimelineFrames = false; // --timeline-frames: a line per pass as well
    std::vector<uint64_t> EscAt; // --esc-at: show frames at which Esc is pressed
    std::string StartScene;      // --scene: the first scene shown
    std::string UntilScene;      // --until: the last scene run
    uint64_t AtFrame = 0;        // --at: the first show frame shown (0: from the start)
    bool Loop = false;           // --loop: the show again from its start when it ends
    bool ListScenes = false;     // --list-scenes: print the scenes and their times, and exit
    bool ListDataFiles = false;  // --list-data-files: print what each scene first reads, and exit
    bool AudioDelayGiven = false;
    bool Help = false;
    bool Version = false;
    bool Completion = false; // --completion: print the bash completion, and exit
};

// Parses the command line. GNU-style long options may stand anywhere; the one word of the
// show's own that is not an option is "/B" (any other word is kept in IgnoredWords: it lets no
// key through, and a later word is ignored, as the show always did). Returns false with
// Error set on a bad call.
bool ParseOptions(int argc, char** argv, TroxOptions& options, std::string& error);

// The --help text.
std::string UsageText();

// The bash completion of trox, made from the same table.
std::string CompletionScript();
