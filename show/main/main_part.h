// The main part of the show, on "just.s3m": its eight scenes, run inline by the program entry.
#pragma once

// Runs the main part's scenes in order; the module plays and FrameCount starts at 0.
void MainPartScenes();
