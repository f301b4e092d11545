// The timeline file.
#include "show/timeline.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "graphics/display.h"
#include "show/frame_count.h"
#include "sound/music.h"

namespace {
std::FILE* File = nullptr;
bool EveryPass = false;
} // namespace

bool OpenTimeline(const std::string& path, bool everyPass, std::string& error) {
    CloseTimeline();
    File = std::fopen(path.c_str(), "w");
    if (File == nullptr) {
        error = "cannot write the timeline " + path + ": " + std::strerror(errno);
        return false;
    }
    EveryPass = everyPass;
    return true;
}

void CloseTimeline() {
    if (File != nullptr) std::fclose(File);
    File = nullptr;
    EveryPass = false;
}

bool TimelineWantsPasses() {
    return File != nullptr && EveryPass;
}

void WriteTimeline(const char* event, const char* sceneId, const char* mark) {
    if (File == nullptr) return;
    std::fprintf(File, "%" PRIu64 " %" PRIu32 " %u %u %s %s%s%s\n", FramesShown, FrameCount.load(),
                 unsigned{PlayerInfo.Position}, unsigned{PlayerInfo.Row}, event, sceneId,
                 mark != nullptr ? " " : "", mark != nullptr ? mark : "");
}
