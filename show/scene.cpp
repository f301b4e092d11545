// Running scenes: the timeline, passes, waits, seeking and stopping.
#include "show/scene.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/seek_backend.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/programme.h"
#include "show/timeline.h"
#include "sound/music.h"

namespace {
// The score's place: the running scene and its pass, the scenes begun, and the stretch the run
// shows. One record, so that ResetScore puts all of it back with one assignment.
struct ScorePlace {
    const char* SceneId = "";
    const char* SceneTitle = "";
    uint64_t PassStart = 0;                       // FramesShown when the current pass began
    std::set<std::string, std::less<>> MarksMade; // the running scene's marks so far
    int StartIndex = -1;                          // the first scene shown; -1: from the start
    int UntilIndex = -1;                          // the last scene run; -1: to the end
    bool Seeking = false;                         // the run is unseen until StartIndex begins
    bool SeekingSinceReset = false;               // and has been since the score was reset
    bool PicturesWhole = true; // every scene since the last that began afresh was drawn
    bool Unseen = false;       // the run is unseen to its end
    int LastBegun = -1;        // the last programme scene begun
    uint64_t LastBegunAt = 0;  // and the show frame it began at
};
ScorePlace Place;
// Where scenes are recorded (the scene list's unseen run); not part of the place, and kept
// across a reset.
std::vector<SceneSpan>* Spans = nullptr;

// Copies Text into Field, cut to fit and ended by a zero.
template <size_t Size> void CopyText(std::array<char, Size>& field, const char* text) {
    const size_t length = std::min(std::char_traits<char>::length(text), Size - 1);
    std::copy_n(text, length, field.begin());
    field[length] = 0;
}

// Tells the platform where the show is, for a viewer's overlay: the running scene, FrameCount,
// and the music's position, row and channel meters as the scene last read them (the status
// never fetches the player's record itself: fetching clears NewRow).
void PublishStatus() {
    ShowStatus status;
    CopyText(status.SceneId, Place.SceneId);
    CopyText(status.SceneTitle, Place.SceneTitle);
    status.FrameCount = FrameCount.load();
    status.Position = PlayerInfo.Position;
    status.Row = PlayerInfo.Row;
    status.ChannelCount = std::min<uint16_t>(PlayerInfo.ChannelCount, status.Meters.size());
    for (size_t c = 0; c < status.ChannelCount; ++c)
        status.Meters[c] = PlayerInfo.Channels[c].VolumeBar;
    PublishShowStatus(status);
}

// The place of the running scene; scenes not in the programme count as past its end.
int RunningIndex() {
    const int index = ProgrammeIndex(Place.SceneId);
    return index >= 0 ? index : static_cast<int>(Programme().size());
}

// Whether nothing drawn before programme scene Index can be seen from it on.
bool StartsAfresh(int index) {
    return index <= 0 || index >= static_cast<int>(Programme().size()) ||
           !PicturesReach(index - 1, index);
}
} // namespace

void BeginScene(const char* id, const char* title) {
    Place.SceneId = id;
    Place.SceneTitle = title;
    Place.MarksMade.clear();
    if (const int index = ProgrammeIndex(id); index >= 0) {
        Place.LastBegun = index;
        Place.LastBegunAt = FramesShown;
    }
    // The first frame of this scene is the first one shown: the seek ends here.
    if (Place.Seeking && RunningIndex() >= Place.StartIndex) {
        Place.Seeking = false;
        Place.SeekingSinceReset = false;
        FinishSeek();
    }
    // A seek runs the scenes whose pictures cannot reach the one sought without drawing them,
    // a run that is never seen all of them.
    SkipPageDrawing =
        Place.Unseen || (Place.Seeking && !PicturesReach(RunningIndex(), Place.StartIndex));
    if (StartsAfresh(RunningIndex())) Place.PicturesWhole = true;
    if (SkipPageDrawing) Place.PicturesWhole = false;
    if (Spans != nullptr) Spans->push_back({id, title, FramesShown, FramesShown});
    WriteTimeline("begin", id);
    PublishStatus();
    Place.PassStart = FramesShown;
}

void EndScene() {
    if (Spans != nullptr && !Spans->empty()) Spans->back().End = FramesShown;
    WriteTimeline("end", Place.SceneId);
    const bool last = Place.UntilIndex >= 0 && RunningIndex() >= Place.UntilIndex;
    Place.SceneId = "";
    Place.SceneTitle = "";
    if (last) throw ScoreFinished{};
}

void EndPass() {
    PublishStatus();
    // When a pass ends its frame: a pass lasts one display frame at least. Where its own steps
    // ended frames already (waiting for the retrace, loading the palette at the retrace, or
    // waiting on FrameCount), those were its frames and it ends none more; otherwise its frame
    // ends here.
    if (FramesShown == Place.PassStart) WaitRetrace();
    Place.PassStart = FramesShown;
    if (TimelineWantsPasses()) WriteTimeline("frame", Place.SceneId);
}

void WaitFrame() {
    PublishStatus();
    WaitRetrace();
}

bool KeyWaiting() {
    return KeyPressed();
}

void MarkTurn(const char* name) {
    if (Place.MarksMade.insert(name).second) WriteTimeline("mark", Place.SceneId, name);
}

const char* CurrentSceneId() {
    return Place.SceneId;
}
const char* CurrentSceneTitle() {
    return Place.SceneTitle;
}

void SetScorePlan(const ScorePlan& plan) {
    Place.StartIndex = plan.StartScene.empty() ? -1 : ProgrammeIndex(plan.StartScene);
    Place.UntilIndex = plan.UntilScene.empty() ? -1 : ProgrammeIndex(plan.UntilScene);
    Place.Seeking = Place.StartIndex >= 0;
    Place.SeekingSinceReset = Place.Seeking && Place.LastBegun < 0;
    Place.Unseen = plan.Unseen;
}

int CurrentProgrammeIndex() {
    return Place.LastBegun;
}

uint64_t FramesIntoScene() {
    return FramesShown - Place.LastBegunAt;
}

int LastProgrammeIndex() {
    return Place.UntilIndex >= 0 ? Place.UntilIndex : static_cast<int>(Programme().size()) - 1;
}

int SeekTarget() {
    return Place.Seeking ? Place.StartIndex : -1;
}

bool SeekAhead(int index, const std::string& caption) {
    if (index <= Place.LastBegun || !Platform().BeginSeek(caption)) return false;
    Place.StartIndex = index;
    Place.Seeking = true;
    return true;
}

void RecordScenes(std::vector<SceneSpan>* spans) {
    Spans = spans;
}

bool CheckScorePlan(const ScorePlan& plan, std::string& error) {
    for (const std::string* id : {&plan.StartScene, &plan.UntilScene})
        if (!id->empty() && !CheckSceneId(*id, error)) return false;
    if (!plan.StartScene.empty() && !plan.UntilScene.empty() &&
        ProgrammeIndex(plan.UntilScene) < ProgrammeIndex(plan.StartScene)) {
        error = "--until " + plan.UntilScene + " comes before --scene " + plan.StartScene;
        return false;
    }
    return true;
}

bool UnseenSinceReset() {
    return Place.SeekingSinceReset;
}

bool PicturesWholeAt(int index) {
    return Place.PicturesWhole || StartsAfresh(index);
}

ScoreProgress CurrentScoreProgress() {
    return {Place.LastBegun, Place.LastBegunAt, Place.PassStart};
}

void ResumeScore(const ScoreProgress& progress) {
    Place.LastBegun = progress.LastBegun;
    Place.LastBegunAt = progress.LastBegunAt;
    Place.PassStart = progress.PassStart;
    // Kept only where they were whole.
    Place.PicturesWhole = true;
}

void ResetScore() {
    Place = ScorePlace{};
    Place.PassStart = FramesShown;
}
