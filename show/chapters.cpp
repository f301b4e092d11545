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

void OnChapterKeys(std::span<const ChapterKey> keys) {
    const int running = CurrentProgrammeIndex();
    const int sought = SeekTarget();
    // Keys pressed during a seek count from the scene sought, as if it had begun; so does each
    // key after the first of a storm, from where the ones before it go: all of them together
    // make one jump, however many there are.
    bool fromSought = sought >= 0;
    int target = fromSought ? sought : std::max(running, 0);
    bool moves = false;
    for (const ChapterKey key : keys) {
        switch (key) {
        case ChapterKey::Next:
            if (target >= LastProgrammeIndex()) break;
            target += 1;
            moves = true;
            break;
        case ChapterKey::Back:
            if (fromSought || FramesIntoScene() < BackToPrevious) target = std::max(target - 1, 0);
            moves = true;
            break;
        case ChapterKey::First:
            target = 0;
            moves = true;
            break;
        }
        fromSought = true;
    }
    if (!moves) return;
    if (target > running && SeekAhead(target, SeekCaption(target))) return;
    throw ShowRestart{target};
}
