// The viewer's chapter keys: to the next scene, back to the start of the scene (or the one
// before, early in it), to the start of the show. Forward the show runs on unseen and exact
// from where it is; back it starts again from the start, unseen up to the scene.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

// Thrown to start the show again from its start, unseen and exact up to programme scene Scene.
struct ShowRestart {
    int Scene = 0;
};

// What the chapter keys seen by a frame's end do together: one seek ahead, or one ShowRestart
// (thrown), to the scene they lead to one after another.
void OnChapterKeys(std::span<const ChapterKey> keys);
// What the window shows while it seeks toward programme scene Index: its id and title.
std::string SeekCaption(int index);
