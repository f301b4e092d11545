// The programme.
#include "show/programme.h"

#include <algorithm>

#include "show/closing/closing_part.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"

namespace {
// How a part's pictures begin.
enum class PartStart {
    // On a screen of its own, cleared as its mode is set: nothing drawn before reaches it.
    FreshScreen,
    // Over the pages the part before left: its first scene goes on from what they hold.
    OverEarlierPages,
};

struct Listing {
    std::vector<std::string_view> Ids;
    std::vector<std::string_view> Titles;
    std::vector<bool> BeginsFreshScreen; // per scene: the first of a part that starts afresh
};

template <typename Locals>
void Add(Listing& listing, std::span<const SceneEntry<Locals>> scenes, PartStart start) {
    for (const SceneEntry<Locals>& scene : scenes) {
        listing.BeginsFreshScreen.push_back(&scene == scenes.data() &&
                                            start == PartStart::FreshScreen);
        listing.Ids.emplace_back(scene.Id);
        listing.Titles.emplace_back(scene.Title);
    }
}

const Listing& TheListing() {
    static const Listing listing = [] {
        Listing all;
        // The opening sets up the 320 x 200 mode and clears its pages. The main part goes on
        // over the pages the opening left (its first scene blurs and zooms them). The closing
        // sets up the 640 x 480 mode, whose memory starts cleared, and never reads the
        // 320 x 200 pages.
        Add(all, OpeningScenes, PartStart::FreshScreen);
        Add(all, MainScenes, PartStart::OverEarlierPages);
        Add(all, ClosingScenes, PartStart::FreshScreen);
        return all;
    }();
    return listing;
}
} // namespace

const std::vector<std::string_view>& Programme() {
    return TheListing().Ids;
}

std::string_view ProgrammeTitle(size_t index) {
    return TheListing().Titles.at(index);
}

int ProgrammeIndex(std::string_view id) {
    const std::vector<std::string_view>& ids = Programme();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

bool PicturesReach(int from, int to) {
    const std::vector<bool>& fresh = TheListing().BeginsFreshScreen;
    for (int index = std::max(from, 0) + 1; index <= to; ++index)
        if (index < static_cast<int>(fresh.size()) && fresh[static_cast<size_t>(index)])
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
