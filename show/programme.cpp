// The programme.
#include "show/programme.h"

#include <algorithm>

#include "show/closing/closing_part.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"

namespace {
// Three parallel lists holding one entry per programme scene, at the same index in each.
struct Listing {
    std::vector<std::string_view> Ids;
    std::vector<std::string_view> Titles;
    std::vector<bool> Afresh; // per scene: its pictures begin afresh
};

template <typename Locals> void Add(Listing& listing, std::span<const SceneEntry<Locals>> scenes) {
    for (const SceneEntry<Locals>& scene : scenes) {
        listing.Ids.emplace_back(scene.Id);
        listing.Titles.emplace_back(scene.Title);
        listing.Afresh.push_back(scene.Start == Pictures::Afresh);
    }
}

// Built once, on the first call, in opening, main and closing order, so a scene's index is its
// place in the show.
const Listing& TheListing() {
    static const Listing listing = [] {
        Listing all;
        Add(all, OpeningScenes);
        Add(all, MainScenes);
        Add(all, ClosingScenes);
        return all;
    }();
    return listing;
}
} // namespace

const std::vector<std::string_view>& Programme() {
    return TheListing().Ids;
}

std::string_view ProgrammeTitle(size_t index) {
    // at() throws std::out_of_range for an index past the last scene.
    return TheListing().Titles.at(index);
}

int ProgrammeIndex(std::string_view id) {
    const std::vector<std::string_view>& ids = Programme();
    // The first match wins, so a repeated id gives its earliest place.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

bool PicturesReach(int from, int to) {
    const std::vector<bool>& afresh = TheListing().Afresh;
    // Checks each scene after From up to To, counting a negative From as 0; for From 2 and To 4,
    // scenes 3 and 4 are tested. Places past the list never block, and To <= From returns true.
    for (int index = std::max(from, 0) + 1; index <= to; ++index)
        if (index < static_cast<int>(afresh.size()) && afresh[static_cast<size_t>(index)])
            return false;
    return true;
}

std::string ProgrammeList() {
    std::string list;
    for (std::string_view id : Programme()) {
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
