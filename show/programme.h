// The programme: every scene of the show by its id, in the order the show runs them, as the
// three parts' tables of scenes list them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ids of the scenes, the opening's first.
const std::vector<std::string_view>& Programme();
// The title of the scene at place Index of the programme.
std::string_view ProgrammeTitle(size_t index);
// The place of scene Id in the programme, or -1 when there is no such scene.
int ProgrammeIndex(std::string_view id);
// Whether what is drawn while scene From runs can still be seen from scene To on (a later one):
// false when a scene after From, up to To, begins its pictures afresh.
bool PicturesReach(int from, int to);
// The ids of the programme, separated by spaces.
std::string ProgrammeList();
// True when Id names a scene of the programme; else false with Error naming the valid ids.
bool CheckSceneId(const std::string& id, std::string& error);
