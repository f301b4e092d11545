// The programme: every scene of the show by its id, in the order the show runs them.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 19> Programme = {
    "opening.1", "opening.2",       "opening.3",     "opening.4",     "opening.5",
    "opening.6", "opening.7",       "opening.8",     "main.1",        "main.2",
    "main.3",    "main.4",          "main.5",        "main.6",        "main.7",
    "main.8",    "closing.credits", "closing.fades", "closing.title",
};

// The place of scene Id in the programme, or -1 when there is no such scene.
int ProgrammeIndex(std::string_view id);
// The ids of the programme, separated by spaces.
std::string ProgrammeList();
// True when Id names a scene of the programme; else false with Error naming the valid ids.
bool CheckSceneId(const std::string& id, std::string& error);
