// The main part of the show, on "just.s3m": its start, its eight scenes and its end.
#pragma once

#include <span>

#include "show/main/main_locals.h"
#include "show/scene.h"

// The main part's scenes, in the order they run.
extern const std::span<const SceneEntry<MainLocals>> MainScenes;

// Loads the main part's objects, starts the frame synchronisation and the module, runs the
// eight scenes in order, then releases the objects and the module.
void MainPart();
