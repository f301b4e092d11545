// The one way a scene of the show is written and run. A scene is a plain function over its
// part's shared locals whose body is its steps in order: the set-up, then passes, each ended by
// EndPass, and its end test written inline after each pass. RunScene puts it on the timeline,
// hands the show to the real display when a seek reaches it, and ends the show after the
// scene --until names.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "show/kept_starts.h"
#include "show/programme.h"

void BeginScene(const char* id, const char* title);
void EndScene();

// Runs Scene(Locals) as scene Id ("main.5", one of the programme's ids), titled Title.
template <typename Locals>
void RunScene(const char* id, const char* title, void (*scene)(Locals&), Locals& locals) {
    BeginScene(id, title);
    scene(locals);
    EndScene();
}

// How a scene's pictures begin.
enum class Pictures : uint8_t {
    // From what the scenes before it left in the pages and on the screen.
    GoOn,
    // On pages and a screen all cleared (or a new display mode's): nothing drawn before the
    // scene can be seen from it on.
    Afresh,
};

// One scene of a part, as the part's table of scenes lists it: its id ("main.5"), what it
// shows, the function that runs it over the part's shared locals, how its pictures begin, and
// the test that says whether it runs at all when its turn comes (nullptr: it always runs).
template <typename Locals> struct SceneEntry {
    const char* Id;
    const char* Title;
    void (*Run)(Locals&);
    Pictures Start = Pictures::GoOn;
    bool (*Runs)() = nullptr;
};

// Runs a part's scenes in the order of its table from entry First on, each as RunScene, but
// those whose test says no. As each is about to begin, the show's state may be kept there with
// a copy of Locals, which hold their module in Module (PassSceneStart); not for locals that
// cannot be copied (the opening's own a page: its scenes are reached quickly from the start).
template <typename Locals>
void RunScenes(std::span<const SceneEntry<Locals>> scenes, Locals& locals,
               ModuleHandle* Locals::*module, size_t first = 0) {
    for (const SceneEntry<Locals>& scene : scenes.subspan(first)) {
        if constexpr (std::is_copy_constructible_v<Locals>)
            PassSceneStart(ProgrammeIndex(scene.Id), locals.*module,
                           [&] { return std::any(locals); });
        if (scene.Runs == nullptr || scene.Runs())
            RunScene(scene.Id, scene.Title, scene.Run, locals);
    }
}

// Runs a part: SetUp over fresh locals (which hold the module the part plays in Module), the
// part's scenes in order, then CleanUp. When the show goes on from a scene start kept in this
// part, its locals and its scenes from there take the place of the set-up and the scenes before.
template <typename Locals>
void RunPart(void (*setUp)(Locals&), std::span<const SceneEntry<Locals>> scenes,
             void (*cleanUp)(Locals&), ModuleHandle* Locals::*module) {
    Locals locals;
    size_t first = 0;
    bool resumed = false;
    if constexpr (std::is_copy_constructible_v<Locals>) {
        if (std::optional<ResumedScene> scene = TakeResumedScene()) {
            locals = std::any_cast<Locals>(scene->Locals);
            locals.*module = scene->Module;
            while (first < scenes.size() && ProgrammeIndex(scenes[first].Id) != scene->Index)
                ++first;
            resumed = true;
        }
    }
    if (!resumed) setUp(locals);
    RunScenes(scenes, locals, module, first);
    cleanUp(locals);
}

// Ends a pass of a scene; every pass of every scene ends here, and with it its display frame
// (the rule is at its definition).
void EndPass();
// One step of a wait on FrameCount: consumes a display frame instead of spinning.
void WaitFrame();
// True when a key waits in the key buffer; reads nothing, so the key stays waiting.
bool KeyWaiting();
// Marks a named turn inside the running scene (for example "logo flies away") on the
// timeline, the first time the scene reaches it.
void MarkTurn(const char* name);

// The scene running now, and its title ("" between scenes).
const char* CurrentSceneId();
const char* CurrentSceneTitle();

// Where the run starts and stops in the programme: the show runs unseen from its start and is
// shown from the first scene at or after StartScene; it ends after UntilScene (or the first
// scene past it). Empty ids mean the show's start and end.
struct ScorePlan {
    std::string StartScene;
    std::string UntilScene;
    // Nothing of the run is ever seen (it only times the scenes): no scene draws into the
    // pages at all.
    bool Unseen = false;
};
void SetScorePlan(const ScorePlan& plan);
// Checks a plan's ids against the programme; false with Error naming the valid ids.
bool CheckScorePlan(const ScorePlan& plan, std::string& error);

// Thrown when the scene --until names has ended: the show ends as after its last part.
struct ScoreFinished {};

// The place in the programme of the scene running, or between scenes of the last one begun
// (-1 before the first), and the frames shown since it began.
int CurrentProgrammeIndex();
uint64_t FramesIntoScene();
// The last scene the run may reach: the one --until names, or the programme's last.
int LastProgrammeIndex();
// The place of the scene a seek runs toward (-1 when the show is shown).
int SeekTarget();
// Runs on unseen and exact from where the show is until scene Index (after the running one)
// begins, the window showing Caption meanwhile. False when the platform cannot seek from here.
bool SeekAhead(int index, const std::string& caption);

// A scene as a run went through it: its show frames from its first to the one after its last.
struct SceneSpan {
    std::string Id;
    std::string Title;
    uint64_t Begin = 0;
    uint64_t End = 0;
};
// Appends every scene the show runs from now on to Spans (nullptr: no more).
void RecordScenes(std::vector<SceneSpan>* spans);

// True while everything the run has done since the score was reset was unseen and exact: a
// seek that began with the show (a --scene start, a jump back) and has not reached its scene.
bool UnseenSinceReset();
// True when the pages and the screen hold what they would in a run that drew every pass, as far
// as programme scene Index (about to begin) can see them: a seek draws nothing in the scenes
// whose pictures cannot reach the scene it seeks, and those may reach Index.
bool PicturesWholeAt(int index);

// How far the score has come: the last programme scene begun, the frame it began at, and where
// the pass in progress began. Kept at a scene's start; put back by ResumeScore.
struct ScoreProgress {
    int LastBegun = -1;
    uint64_t LastBegunAt = 0;
    uint64_t PassStart = 0;
};
ScoreProgress CurrentScoreProgress();
// The score goes on from Progress, the plan kept.
void ResumeScore(const ScoreProgress& progress);

// Forgets the running scene, the pass in progress and the plan.
void ResetScore();
