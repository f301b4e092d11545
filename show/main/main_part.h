// The main part of the show, on "just.s3m": its start, its eight scenes and its end.
#pragma once

// Loads the main part's objects, starts the frame synchronisation and the module, runs the
// eight scenes in order, then releases the objects and the module.
void MainPart();
