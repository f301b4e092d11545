// Reading timelines; the default data set for tests that run the whole show.
#include "support/timeline_reader.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "support/show_runner.h"

// Each text line becomes one TimelineLine, its fields read by whitespace in declaration order. A
// missing file gives an empty vector. A short or malformed line is still kept, with the fields it
// could not read left at zero or empty.
std::vector<TimelineLine> ReadTimeline(const std::filesystem::path& path) {
    std::vector<TimelineLine> lines;
    std::ifstream file(path);
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream in(text);
        TimelineLine line;
        in >> line.Frame >> line.FrameCount >> line.Position >> line.Row >> line.Event >>
            line.Scene;
        // std::ws drops the blank before the mark, so Mark holds the rest of the line, inner
        // spaces included.
        std::getline(in >> std::ws, line.Mark);
        lines.push_back(line);
    }
    return lines;
}

// Each "begin" line opens a new scene, and "frame", "mark" and "end" lines go to the latest one.
// Lines before the first "begin", and lines with any other event, are dropped. A second "end"
// replaces the first.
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

// The first scene whose begin line names Id; the pointer stays valid only while Scenes is
// unchanged.
const TimelineScene* FindScene(const std::vector<TimelineScene>& scenes, const std::string& id) {
    for (const TimelineScene& scene : scenes)
        if (scene.Begin.Scene == id) return &scene;
    return nullptr;
}

namespace {
// A name for what one build of a program makes from one input: the program's path and time.
std::string BuildKey(const std::string& program, const std::string& input) {
    // The error code keeps a missing program from throwing. Since the write time is in the hash,
    // rebuilding the program gives a new key, and so a new shared folder.
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(program, ec).time_since_epoch().count();
    return std::to_string(std::hash<std::string>{}(program + std::to_string(stamp) + input));
}
} // namespace

// Each call gets its own fresh folder. The timeline options follow the caller's arguments, and a
// run that writes no timeline gives no scenes.
TimedRun RunWithTimeline(const std::filesystem::path& data, std::vector<std::string> arguments) {
    const auto dir = FreshFolder("timed-run");
    const auto timeline = dir / "timeline.txt";
    arguments.insert(arguments.end(), {"--data", data.string(), "--offline", "--timeline",
                                       timeline.string(), "--timeline-frames"});
    const ShowRun run = RunTroxProgram(arguments);
    return {run.ExitCode, TimelineScenes(ReadTimeline(timeline)), run.Output};
}

// The static runs the show once per process. The temporary folder, keyed by the show tool's build
// and the data path, shares the result across processes.
const TimedRun& WholeShowRun() {
    namespace fs = std::filesystem;
    static const TimedRun whole = [] {
        const fs::path shared =
            fs::temp_directory_path() /
            ("trox-whole-show-" + BuildKey(TROX_SHOW_TOOL, DefaultShowData().string()));
        std::error_code ec;
        // The folder is renamed into place whole, so once output.txt is there the timeline beside
        // it is complete.
        if (!fs::exists(shared / "output.txt", ec)) {
            const auto folder = FreshFolder("whole-show");
            const ShowRun run =
                RunTroxProgram({"--data", DefaultShowData().string(), "--offline", "--timeline",
                                (folder / "timeline.txt").string(), "--timeline-frames"});
            // A failed run is not stored in the shared folder, so another process tries again;
            // this process keeps the failure in its static.
            if (run.ExitCode != 0) return TimedRun{run.ExitCode, {}, run.Output};
            std::ofstream(folder / "output.txt") << run.Output;
            // If the rename fails, another process published first: its folder is read below and
            // this copy is removed.
            fs::rename(folder, shared, ec);
            if (ec) fs::remove_all(folder, ec); // another process was first
        }
        std::ifstream output(shared / "output.txt");
        // Only successful runs are stored, so a run read back always reports exit code 0.
        return TimedRun{0, TimelineScenes(ReadTimeline(shared / "timeline.txt")),
                        std::string(std::istreambuf_iterator<char>(output), {})};
    }();
    return whole;
}

std::filesystem::path DefaultShowData() {
    namespace fs = std::filesystem;
    // One folder for every test process of one build of the generator: made once, under a
    // name of its own and renamed into place whole, and only read after that.
    static const fs::path dir = []() -> fs::path {
        std::error_code ec;
        const fs::path shared =
            fs::temp_directory_path() / ("trox-default-data-" + BuildKey(TROX_CONTENT_TOOL, ""));
        // trox.cfg shows that a published folder is complete.
        if (fs::exists(shared / "trox.cfg", ec)) return shared;
        const auto folder = FreshFolder("default-data");
        const std::string command =
            std::string("'") + TROX_CONTENT_TOOL + "' '" + folder.string() + "' >/dev/null";
        // A failed generator yields an empty path, and the static keeps it, so this process does
        // not retry.
        if (std::system(command.c_str()) != 0) return {};
        fs::rename(folder, shared, ec);
        if (!ec) return shared;
        // Another test process was first: use its folder.
        fs::remove_all(folder, ec);
        // Having lost the race, this process uses the winner's folder only if it really holds
        // trox.cfg.
        return fs::exists(shared / "trox.cfg", ec) ? shared : fs::path{};
    }();
    return dir;
}
