// The programme.
#include "show/programme.h"

#include "show/closing/closing_part.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"

namespace {
template <typename Locals>
void AddIds(std::vector<std::string_view>& ids, std::span<const SceneEntry<Locals>> scenes) {
    for (const SceneEntry<Locals>& scene : scenes)
        ids.emplace_back(scene.Id);
}
} // namespace

const std::vector<std::string_view>& Programme() {
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> all;
        AddIds(all, OpeningScenes);
        AddIds(all, MainScenes);
        AddIds(all, ClosingScenes);
        return all;
    }();
    return ids;
}

int ProgrammeIndex(std::string_view id) {
    const std::vector<std::string_view>& ids = Programme();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

std::string ProgrammeList() {
    std::string list;
    for (std::string_view id : Programme()) {
        if (!list.empty()) list += ' ';
        list += id;
    }
    return list;
}
