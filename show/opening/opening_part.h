// The opening part of the show, on "seele.s3m".
#pragma once

#include <span>

#include "show/opening/opening_locals.h"
#include "show/scene.h"

// The opening's scenes, in the order they run.
extern const std::span<const SceneEntry<OpeningLocals>> OpeningScenes;

// Sets up graphics and sound, runs the opening scenes and stops its module; on return the
// display is in the 320 x 200 mode, the Pages exist and no key waits.
void OpeningPart();
