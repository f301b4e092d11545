// Timing the scenes by an unseen run.
#include "program/scene_times.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "base/data_files.h"
#include "base/run_error.h"
#include "platform/platform.h"
#include "platform/time_source.h"
#include "show/keyboard.h"
#include "show/programme.h"
#include "show/run_show.h"
#include "show/show_state.h"
#include "sound/music.h"

namespace {
// What of the show is timed by frames alone, not by a module: the title picture before the
// opening's module starts (opening.1, 362 frames) and the whole closing (7078 frames), whose
// module plays under it without deciding when anything ends.
constexpr double TitleSeconds = 5.2;
constexpr double ClosingSeconds = 101.0;

// The expected length of the show in frames, for the offline progress bar: the opening's and
// the main part's modules each played once (they decide where those parts end), and the
// stretches timed by frames alone.
uint64_t EstimateShowFrames() {
    double seconds = TitleSeconds + ClosingSeconds;
    for (const char* name : {"seele.s3m", "just.s3m"}) {
        try {
            seconds += ModuleLengthSeconds(ReadDataFile(name, "estimate", ModuleFileLimit));
        } catch (const RunError&) {
        }
    }
    return static_cast<uint64_t>(seconds * DisplayRate);
}

// m:ss.ff of a number of show frames, ff the frames (70 a second).
std::string FrameTime(uint64_t frames) {
    char text[32];
    const uint64_t seconds = frames / DisplayRate;
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ".%02" PRIu64, seconds / 60,
                  seconds % 60, frames % DisplayRate);
    return text;
}

// The data files a listing has met, in the order the show first looked each up: the scene that
// needs it and its name in the data set.
struct FileOpened {
    std::string Scene;
    std::string Name;
};
std::vector<FileOpened>* FilesOpened = nullptr;

void RecordDataFile(const std::string& name) {
    const std::string found = FindDataFile(DataDirectory, name).filename().string();
    const auto same = [&](const FileOpened& file) {
        return std::equal(
            file.Name.begin(), file.Name.end(), found.begin(), found.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    if (std::any_of(FilesOpened->begin(), FilesOpened->end(), same)) return;
    // Between scenes (a part's set-up), the file is for the scene that begins next.
    std::string scene = CurrentSceneId();
    if (scene.empty()) {
        const size_t next = static_cast<size_t>(CurrentProgrammeIndex() + 1);
        scene = next < Programme().size() ? std::string(Programme()[next]) : "end";
    }
    FilesOpened->push_back({scene, found});
}
} // namespace

std::vector<SceneSpan> ScenesOfRun(const std::string& until) {
    // The headless backend: every pass run, the music's ticks played, nothing shown, nothing
    // drawn into the pages (what is drawn never decides where a scene ends).
    InstallPlatform(nullptr);
    ResetShow();
    SetScorePlan({"", until, true});
    std::vector<SceneSpan> spans;
    RecordScenes(&spans);
    try {
        RunShow();
    } catch (const ScoreFinished&) {
    } catch (...) {
        RecordScenes(nullptr);
        throw;
    }
    RecordScenes(nullptr);
    UnhookKeyboard();
    SoundClose();
    InstallPlatform(nullptr);
    ResetShow();
    return spans;
}

void ListScenes(std::ostream& out) {
    const int64_t started = SteadyTime().Now();
    const std::vector<SceneSpan> spans = ScenesOfRun("");
    out << "scene            start     length    title\n";
    for (const SceneSpan& span : spans) {
        char line[160];
        std::snprintf(line, sizeof line, "%-16s %-9s %-9s %s\n", span.Id.c_str(),
                      FrameTime(span.Begin).c_str(), FrameTime(span.End - span.Begin).c_str(),
                      span.Title.c_str());
        out << line;
    }
    // Not flushed here: the caller flushes standard output once, and tells a failed write.
    const double seconds = static_cast<double>(SteadyTime().Now() - started) / 1e9;
    std::fprintf(stderr, "trox: the show ran unseen in %.1f s to time its scenes\n", seconds);
}

void ListDataFiles(std::ostream& out) {
    std::vector<FileOpened> files;
    FilesOpened = &files;
    SetDataFileHook(RecordDataFile);
    try {
        ScenesOfRun("");
    } catch (...) {
        SetDataFileHook(nullptr);
        FilesOpened = nullptr;
        throw;
    }
    SetDataFileHook(nullptr);
    FilesOpened = nullptr;
    out << "scene            file\n";
    for (const FileOpened& file : files) {
        char line[160];
        std::snprintf(line, sizeof line, "%-16s %s\n", file.Scene.c_str(), file.Name.c_str());
        out << line;
    }
}

uint64_t ExpectedEndFrame(const std::string& until, uint64_t maxFrames) {
    uint64_t end = 0;
    if (until.empty()) {
        end = EstimateShowFrames();
    } else {
        std::fprintf(stderr, "trox: timing the scenes up to %s...\r", until.c_str());
        const std::vector<SceneSpan> spans = ScenesOfRun(until);
        if (!spans.empty()) end = spans.back().End;
    }
    return maxFrames != 0 && (end == 0 || maxFrames < end) ? maxFrames : end;
}
