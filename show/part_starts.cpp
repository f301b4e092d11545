// The part starts kept and put back.
#include "show/part_starts.h"

#include <array>
#include <optional>

#include "base/random.h"
#include "engine3d/renderer.h"
#include "graphics/kept_graphics.h"
#include "show/closing/closing_part.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"
#include "show/scene.h"
#include "sound/music.h"

namespace {
// What a part goes on with from the parts before it. The pieces a part makes afresh (its
// locals, its modules, its objects) are not here; the settings of the run are the program's.
struct PartStart {
    KeptGraphics Graphics;
    RendererSettings Renderer;
    uint32_t RandomSeed = 0;
    uint32_t FrameCount = 0;
    bool FrameCountRunning = false;
    PlayerInfoRecord PlayerInfo;
    SoundPlace Sound;
    ScoreProgress Score;
};

// Per part; the opening's start is the show's reset and is never kept.
std::array<std::optional<PartStart>, 3> Kept;

std::optional<PartStart>& KeptAt(ShowPart part) {
    return Kept[static_cast<size_t>(part)];
}
} // namespace

ShowPart PartOfScene(int index) {
    const auto opening = static_cast<int>(OpeningScenes.size());
    const auto main = static_cast<int>(MainScenes.size());
    if (index < opening) return ShowPart::Opening;
    if (index < opening + main) return ShowPart::Main;
    return ShowPart::Closing;
}

void PassPartStart(ShowPart part) {
    if (part == ShowPart::Opening || !UnseenSinceReset() || KeyArrivedSinceEmptied()) return;
    const std::optional<SoundPlace> sound = KeepSoundPlace();
    if (!sound) return;
    KeptAt(part) = PartStart{KeepGraphics(),      Renderer,   RandomSeed, FrameCount.load(),
                             FrameCountRunning(), PlayerInfo, *sound,     CurrentScoreProgress()};
}

ShowPart ResumeNearestPartStart(int index) {
    for (auto part = PartOfScene(index); part != ShowPart::Opening;
         part = static_cast<ShowPart>(static_cast<int>(part) - 1)) {
        const std::optional<PartStart>& kept = KeptAt(part);
        if (!kept) continue;
        if (!ResumeSound(kept->Sound)) return ShowPart::Opening;
        PutBackGraphics(kept->Graphics);
        Renderer = kept->Renderer;
        RandomSeed = kept->RandomSeed;
        if (kept->FrameCountRunning)
            StartFrameCount();
        else
            StopFrameCount();
        FrameCount = kept->FrameCount;
        PlayerInfo = kept->PlayerInfo;
        ResumeScore(kept->Score);
        return part;
    }
    return ShowPart::Opening;
}

void ForgetPartStarts() {
    for (std::optional<PartStart>& kept : Kept)
        kept.reset();
}
