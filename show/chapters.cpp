// The chapter keys.
#include "show/chapters.h"

#include <algorithm>

#include "show/programme.h"
#include "show/scene.h"

namespace {
// Back within this many frames of a scene's start goes to the scene before it.
constexpr uint64_t BackToPrevious = 2 * DisplayRate;
} // namespace

std::string SeekCaption(int index) {
    const auto place = static_cast<size_t>(index);
    return std::string(Programme()[place]) + "  " + std::string(ProgrammeTitle(place));
}

void OnChapterKey(ChapterKey key) {
    const int running = CurrentProgrammeIndex();
    const int sought = SeekTarget();
    // Keys pressed during a seek count from the scene sought, as if it had begun.
    const int from = sought >= 0 ? sought : std::max(running, 0);
    int target = from;
    switch (key) {
    case ChapterKey::Next:
        if (from >= LastProgrammeIndex()) return;
        target = from + 1;
        break;
    case ChapterKey::Back:
        if (sought >= 0 || FramesIntoScene() < BackToPrevious) target = std::max(from - 1, 0);
        break;
    case ChapterKey::First:
        target = 0;
        break;
    }
    if (target > running && SeekAhead(target, SeekCaption(target))) return;
    throw ShowRestart{target};
}
