// The programme: every scene of the show by its id, in the order the show runs them, as the
// three parts' tables of scenes list them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ids of the scenes, the opening's first.
const std::vector<std::string_view>& Programme();
// The place of scene Id in the programme, or -1 when there is no such scene.
int ProgrammeIndex(std::string_view id);
// The ids of the programme, separated by spaces.
std::string ProgrammeList();
