// Reading timelines; the default data set for tests that run the whole show.
#include "support/timeline_reader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/show_runner.h"

std::vector<TimelineLine> ReadTimeline(const std::filesystem::path& path) {
    std::vector<TimelineLine> lines;
    std::ifstream file(path);
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream in(text);
        TimelineLine line;
        in >> line.Frame >> line.FrameCount >> line.Position >> line.Row >> line.Event >>
            line.Scene;
        std::getline(in >> std::ws, line.Mark);
        lines.push_back(line);
    }
    return lines;
}

std::vector<TimelineScene> TimelineScenes(const std::vector<TimelineLine>& lines) {
    std::vector<TimelineScene> scenes;
    for (const TimelineLine& line : lines) {
        if (line.Event == "begin") {
            scenes.push_back({line, {}, {}, {}});
        } else if (!scenes.empty() && line.Event == "frame") {
            scenes.back().Passes.push_back(line);
        } else if (!scenes.empty() && line.Event == "mark") {
            scenes.back().Marks.push_back(line);
        } else if (!scenes.empty() && line.Event == "end") {
            scenes.back().End = line;
        }
    }
    return scenes;
}

const TimelineScene* FindScene(const std::vector<TimelineScene>& scenes, const std::string& id) {
    for (const TimelineScene& scene : scenes)
        if (scene.Begin.Scene == id) return &scene;
    return nullptr;
}

std::filesystem::path DefaultShowData() {
    static const std::filesystem::path dir = [] {
        const auto folder = FreshFolder("default-data");
        const std::string command =
            std::string("'") + TROX_CONTENT_TOOL + "' '" + folder.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) return std::filesystem::path{};
        return folder;
    }();
    return dir;
}
