// The show's state kept at the starts of its scenes. As a run that has been unseen and exact
// from the show's start (a seek) passes the start of a scene, everything the show goes on with
// from there is kept: the graphics with the pages and screens, the renderer's settings, the
// random state, the frame count, the score's progress, the sound system's place and the part's
// locals. The music is kept as the place it has played to, not as its state: going on from
// there loads the module again and plays it, unheard, up to that place. A later jump to that
// scene or after it puts all that back and runs unseen from there, rather than from the show's
// start, to the same frames and samples.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>

struct ModuleHandle;

enum class ShowPart : uint8_t { Opening, Main, Closing };

// The part programme scene Index belongs to.
ShowPart PartOfScene(int index);

// Programme scene Index is about to begin (the test whether it runs not yet made), its part's
// locals holding Module, the module they play: keeps the show's state with a copy of the
// locals (Copy makes it) when everything since the show's reset was unseen and exact, no key
// reached the show, every picture the scene can see was drawn (a seek toward a later scene may
// have left them out), and the module the locals hold is the one loaded and playing.
void PassSceneStart(int index, const ModuleHandle* module, const std::function<std::any()>& copy);

// On a show just reset whose seek has begun: puts back the state kept at the latest scene
// start at or before programme scene Index, the sound going on from there, and returns its
// part. The opening, with nothing put back, when no such start is kept (or the audio output
// now mixes at another rate).
ShowPart ResumeNearestStart(int index);

// A scene start the show goes on from: its place in the programme, its part's locals as kept,
// and the module they play, loaded again.
struct ResumedScene {
    int Index = -1;
    std::any Locals;
    ModuleHandle* Module = nullptr;
};
// For a part's runner, before its set-up: the scene start ResumeNearestStart put back, once;
// nothing when the show goes on from its start.
std::optional<ResumedScene> TakeResumedScene();

// Forgets every start kept: a new run, whose data and settings may differ.
void ForgetKeptStarts();
