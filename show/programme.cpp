// The programme.
#include "show/programme.h"

int ProgrammeIndex(std::string_view id) {
    for (size_t i = 0; i < Programme.size(); ++i)
        if (Programme[i] == id) return static_cast<int>(i);
    return -1;
}

std::string ProgrammeList() {
    std::string list;
    for (std::string_view id : Programme) {
        if (!list.empty()) list += ' ';
        list += id;
    }
    return list;
}

bool CheckSceneId(const std::string& id, std::string& error) {
    if (ProgrammeIndex(id) >= 0) return true;
    error = "no scene is called \"" + id + "\"; the scenes are: " + ProgrammeList();
    return false;
}
