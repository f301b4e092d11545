// The scene starts kept and put back.
#include "show/kept_starts.h"

#include <iterator>
#include <map>
#include <new>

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
// What the show goes on with from a scene's start; the settings of the run are the program's.
struct KeptStart {
    KeptGraphics Graphics;
    RendererSettings Renderer;
    uint32_t RandomSeed = 0;
    uint32_t FrameCount = 0;
    bool FrameCountRunning = false;
    PlayerInfoRecord PlayerInfo;
    SoundPlace Sound;
    ScoreProgress Score;
    std::any Locals; // the part's locals: its objects, fonts and module, its scenes' values
};

// By the scene's place in the programme.
std::map<int, KeptStart> SceneStarts;
std::optional<ResumedScene> Resumed;

// The show's state now, with the sound's place; nothing when the run since the show's reset
// is not what a run from the start gives, or the sound system's place cannot be kept.
std::optional<KeptStart> KeepShow(const ModuleHandle* module) {
    if (!UnseenSinceReset() || KeyArrivedSinceEmptied()) return std::nullopt;
    std::optional<SoundPlace> sound = KeepSoundPlace(module);
    if (!sound) return std::nullopt;
    return KeptStart{KeepGraphics(),
                     Renderer,
                     RandomSeed,
                     FrameCount.load(),
                     FrameCountRunning(),
                     PlayerInfo,
                     std::move(*sound),
                     CurrentScoreProgress(),
                     {}};
}

// Puts Kept back, the sound first (its module played again: Module); false, with nothing put
// back but the sound system closed, when the sound cannot go on from there.
bool PutBack(const KeptStart& kept, ModuleHandle*& module) {
    if (!ResumeSound(kept.Sound, module)) return false;
    PutBackGraphics(kept.Graphics);
    Renderer = kept.Renderer;
    RandomSeed = kept.RandomSeed;
    if (kept.FrameCountRunning)
        StartFrameCount();
    else
        StopFrameCount();
    FrameCount = kept.FrameCount;
    PlayerInfo = kept.PlayerInfo;
    ResumeScore(kept.Score);
    return true;
}

} // namespace

ShowPart PartOfScene(int index) {
    const auto opening = static_cast<int>(OpeningScenes.size());
    const auto main = static_cast<int>(MainScenes.size());
    if (index < opening) return ShowPart::Opening;
    if (index < opening + main) return ShowPart::Main;
    return ShowPart::Closing;
}

void PassSceneStart(int index, const ModuleHandle* module, const std::function<std::any()>& copy) {
    if (index < 0 || SceneStarts.contains(index) || !PicturesWholeAt(index)) return;
    try {
        std::optional<KeptStart> kept = KeepShow(module);
        if (!kept) return;
        kept->Locals = copy();
        SceneStarts.emplace(index, std::move(*kept));
    } catch (const std::bad_alloc&) {
        // A start only saves time: without the memory for it the show goes on, keeping none.
        SceneStarts.clear();
    }
}

ShowPart ResumeNearestStart(int index) {
    Resumed.reset();
    const auto scene = SceneStarts.upper_bound(index);
    if (scene == SceneStarts.begin()) return ShowPart::Opening;
    const auto& [place, kept] = *std::prev(scene);
    ModuleHandle* module = nullptr;
    if (!PutBack(kept, module)) return ShowPart::Opening;
    Resumed = ResumedScene{place, kept.Locals, module};
    return PartOfScene(place);
}

std::optional<ResumedScene> TakeResumedScene() {
    std::optional<ResumedScene> taken = std::move(Resumed);
    Resumed.reset();
    return taken;
}

void ForgetKeptStarts() {
    SceneStarts.clear();
    Resumed.reset();
}
