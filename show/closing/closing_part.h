// The closing part of the show, on "fasttree.s3m": the credits on the 640 x 480 screen.
#pragma once

#include <span>

#include "show/closing/closing_locals.h"
#include "show/scene.h"

// The closing part's scenes, in the order they run.
extern const std::span<const SceneEntry<ClosingLocals>> ClosingScenes;

// Runs the closing part; on return the display is in text mode, the Pages are released and
// the sound system is closed.
void ClosingPart();
