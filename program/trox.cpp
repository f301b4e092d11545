// The program entry: start-up, the three parts of the show, shutdown.
#include "program/trox.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>

#include "assets/data_lookup.h"
#include "base/data_files.h"
#include "base/run_error.h"
#include "base/standard_streams.h"
#include "base/tables.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/seek_backend.h"
#include "program/choose_backend.h"
#include "program/data_check.h"
#include "program/exit_text.h"
#include "program/options.h"
#include "program/scene_times.h"
#include "program/user_settings.h"
#include "show/chapters.h"
#include "show/keyboard.h"
#include "show/programme.h"
#include "show/run_show.h"
#include "show/scene.h"
#include "show/show_state.h"
#include "show/timeline.h"
#include "sound/music.h"

namespace {
// The configuration check: the file must open for reading and writing (a write-protected file
// counts as missing). Its contents are read later by the sound system.
bool ConfigFileOpens() {
    std::FILE* file = std::fopen(DataFilePath("trox.cfg").c_str(), "r+b");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The setup program, when it was built beside this one.
std::filesystem::path SetupProgram() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto setup = self.parent_path() / "trox-setup";
    return std::filesystem::exists(setup, ec) ? setup : std::filesystem::path{};
}

// The second line after "YOU MUST RUN SETUP FIRST.": where the show looked, and what makes the
// file.
std::string SetupHint() {
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(DataDirectory, ec).string();
    std::string hint = "trox: no trox.cfg that opens for reading and writing in " + dir;
    const auto setup = SetupProgram();
    if (!setup.empty()) return hint + "; run " + setup.string() + " --data " + dir + " to make one";
    return hint + "; trox-setup --data " + dir + " makes one";
}

// Says that no data set was found, with the places looked in, in order: a program copied
// alone, or run from a folder without data and without --data.
void TellNoDataSet(const std::string& namedDir) {
    std::error_code ec;
    std::cerr << "trox: no data set found (the pictures, fonts, objects and music the show "
                 "plays). Looked in:\n  "
              << std::filesystem::current_path(ec).string() << " (the current folder)\n";
    for (const auto& dir : InstalledDataDirs(LookupInputsOfThisProcess(namedDir)))
        std::cerr << "  " << dir.string() << "\n";
    std::cerr << "trox: name the folder that holds it with --data DIR, or install the show "
                 "with its data\n";
}

// Releases the display, the audio and the timeline on every way out, so that the window is
// gone before any message is printed.
void ReleaseAll() {
    SetChapterCallback(nullptr);
    UnhookKeyboard();
    SoundClose();
    InstallPlatform(nullptr);
    CloseTimeline();
}
// Where the data of this run came from.
DataPlace DataFrom = DataPlace::Current;

void TellDataFolder();

// Ends the run over the show's run-time error: everything released, its lines, its code.
int EndOver(const RunError& failure) {
    ReleaseAll();
    std::cout << RunErrorText(failure) << std::flush;
    TellDataFolder();
    return failure.Code;
}

// Ends the run over a sound error.
int EndOver(const SoundError& failure) {
    ReleaseAll();
    // The old library ended with exit code 0 here; a failure must not look like success.
    std::cout << failure.what() << "\n";
    if (!failure.Detail.empty()) std::cout << failure.Detail << "\n";
    std::cout << std::flush;
    TellDataFolder();
    return 1;
}

// The files and folders the run was asked to write, separated by commas ("" for none).
std::string AskedOutputs(const TroxOptions& options) {
    std::string list;
    for (const std::string& path : {options.RunVideo ? options.Video.Path.string() : std::string(),
                                    options.Offline.FramesDir.string(),
                                    options.Offline.WavPath.string(), options.TimelinePath}) {
        if (path.empty()) continue;
        if (!list.empty()) list += ", ";
        list += path;
    }
    return list;
}

// A recording of the whole show: every data file is checked before it starts.
bool RecordsWholeShow(const TroxOptions& options) {
    const bool records =
        options.RunVideo || !options.Offline.FramesDir.empty() || !options.Offline.WavPath.empty();
    const uint64_t maxFrames =
        options.RunVideo ? options.Video.MaxFrames : options.Offline.MaxFrames;
    return records && options.UntilScene.empty() && maxFrames == 0;
}

// Completes what a show that ended as it should was written into: the timeline, then the
// backend's outputs (a video gets its name). The exit code: 0, 1 when one of them could not be
// completed (told on standard error, everything released), or a signal's when one ends the
// run meanwhile.
int CompleteRun() {
    try {
        std::string error;
        if (!FinishTimeline(error)) {
            ReleaseAll();
            std::cerr << "trox: " << error << "\n";
            return 1;
        }
        if (!Platform().CompleteOutputs()) {
            ReleaseAll();
            return 1;
        }
        return 0;
    } catch (const ShowInterrupted& interrupted) {
        ReleaseAll();
        return interrupted.ExitCode != 0 ? interrupted.ExitCode : 1;
    }
}

// Puts the show back as the program starts, the backend kept, for a run from the start: the
// sound system closed, every piece of the show's state reset, and Plan's seek armed (the window
// shows Caption while it runs). The part the run begins with: a seek goes on from the latest
// scene start kept on its way, from the opening without one.
ShowPart StartAgain(const ScorePlan& plan, const std::string& caption) {
    UnhookKeyboard();
    SoundClose();
    ResetShow();
    SetScorePlan(plan);
    if (plan.StartScene.empty() || !Platform().BeginSeek(caption)) return ShowPart::Opening;
    return ResumeNearestStart(ProgrammeIndex(plan.StartScene));
}

// Plays the show from Plan's start (unseen up to its first scene); a chapter key that goes back
// starts it again, unseen up to the scene asked for. True when it ended after the scene --until
// names, false at the end of the show.
bool PlayShow(ScorePlan plan) {
    ShowPart first = ShowPart::Opening;
    while (true) {
        try {
            RunShow(first);
            return false;
        } catch (const ScoreFinished&) {
            return true;
        } catch (const ShowRestart& restart) {
            plan.StartScene = Programme()[static_cast<size_t>(restart.Scene)];
            first = StartAgain(plan, SeekCaption(restart.Scene));
        }
    }
}

// The exit code of a run whose answer went to standard output: 0, or 1 with a line on
// standard error when it did not all arrive (a full disk, a closed stream).
int EndWritten() {
    std::string why;
    if (StandardOutputWritten(why)) return 0;
    std::cerr << "trox: " << why << "\n";
    return 1;
}

// Ends the run over memory that ran out: everything released, one line, the run-time's code
// for it.
int EndOverMemory() {
    ReleaseAll();
    std::cerr << "trox: out of memory; the show cannot go on" << std::endl;
    return OutOfMemory;
}

// Where the data came from when the lookup chose it, for a failure's message: the folder that
// holds the damaged file may not be the one the user thinks of.
void TellDataFolder() {
    if (DataFrom == DataPlace::Named) return;
    std::error_code ec;
    std::cerr << "trox: the data set in use is in "
              << std::filesystem::absolute(DataDirectory, ec).string() << "\n";
}

// A run that ends before the show plays: its exit code, and the line for standard error that
// says why ("" when what there was to say has been said).
struct EndBeforeShow {
    int Code = 1;
    std::string Message;
};

// The steps of a run, in the order RunTroxWith takes them. Each does its part or throws:
// EndBeforeShow for the program's own refusals, and the show's, the sound system's and the
// timeline's failures as they come; ExitCodeOfFailure turns each into its exit code.

// The scenes named by --scene and --until are the programme's, in order.
void CheckPlan(const ScorePlan& plan) {
    std::string error;
    if (!CheckScorePlan(plan, error)) throw EndBeforeShow{64, error};
}

// Finds the data set and the settings. Without a trox.cfg that opens, the show ends here as it
// always did: "YOU MUST RUN SETUP FIRST.", exit code 0 (1 for a run asked to write something,
// which has failed at that and says so); with no data set found anywhere either, it says that,
// with the places looked in, and exit code 1.
void FindDataAndSettings(const TroxOptions& options) {
    const DataLookup where = LookUpData(LookupInputsOfThisProcess(options.DataDir), HoldsDataSet);
    DataDirectory = where.DataDir;
    DataFrom = where.Place;
    SettingsFile.clear();
    std::error_code ec;
    if (where.Place == DataPlace::Named && !std::filesystem::is_directory(DataDirectory, ec)) {
        throw EndBeforeShow{1, "--data " + options.DataDir +
                                   (std::filesystem::exists(DataDirectory, ec)
                                        ? ": not a directory"
                                        : ": no such directory")};
    }
    if (where.Place == DataPlace::Installed) {
        SettingsFile = PrepareUserSettings(where, std::cerr);
        return;
    }
    if (ConfigFileOpens()) return;
    if (where.Place == DataPlace::Current && !HoldsDataSet(DataDirectory)) {
        // Neither a data set nor its settings anywhere: the show's refusal would send the user
        // to a setup that cannot help.
        TellNoDataSet(options.DataDir);
        throw EndBeforeShow{1, ""};
    }
    std::cout << "YOU MUST RUN SETUP FIRST." << std::endl;
    const std::string outputs = AskedOutputs(options);
    if (!outputs.empty())
        std::cerr << "trox: the show did not run: nothing was written to " << outputs << "\n";
    std::cerr << SetupHint() << std::endl;
    throw EndBeforeShow{outputs.empty() ? 0 : 1, ""};
}

// A damaged file shows now rather than minutes into a recording of the whole show; the live
// show loads each when its scene comes, as it always did.
void CheckDataOfRecording(const TroxOptions& options) {
    if (RecordsWholeShow(options)) CheckShowData();
}

// --list-scenes: the list on standard output, and whether all of it arrived.
int ListTheScenes() {
    HoldStandardOutput();
    ListScenes(std::cout);
    return EndWritten();
}

// --list-data-files: the list on standard output, and whether all of it arrived.
int ListTheDataFiles() {
    HoldStandardOutput();
    ListDataFiles(std::cout);
    return EndWritten();
}

// A render's progress line tells the time left from where its stretch ends.
void EstimateRenderEnd(TroxOptions& options, const ScorePlan& plan) {
    if (isatty(fileno(stderr)) == 0 || !(options.RunVideo || options.RunOffline)) return;
    // --max-frames counts from the first frame shown: after --scene, its scene's first.
    uint64_t maxFrames = options.Offline.MaxFrames;
    if (maxFrames != 0 && !plan.StartScene.empty()) {
        const std::vector<SceneSpan> spans = ScenesOfRun(plan.StartScene);
        if (!spans.empty()) maxFrames += spans.back().Begin;
    }
    const uint64_t end = ExpectedEndFrame(plan.UntilScene, maxFrames);
    options.Video.EstimatedFrames = end;
    options.Offline.EstimatedFrames = end;
}

// Makes the backend the options ask for and opens the timeline, then installs the backend (a
// seek runs the show unseen up to its first scene, then hands over; in the window the chapter
// keys seek too) with the plan, the scripted Esc keys and the chapter keys.
void InstallOutputs(TroxOptions& options, const ScorePlan& plan) {
    std::string error;
    std::unique_ptr<PlatformBackend> backend = MakeChosenBackend(options, error);
    if (!backend) throw EndBeforeShow{1, error};
    if (!options.TimelinePath.empty() &&
        !OpenTimeline(options.TimelinePath, options.TimelineFrames, error))
        throw EndBeforeShow{1, error};
    const bool window = !options.RunVideo && !options.RunOffline;
    const bool seeks = !plan.StartScene.empty() || options.AtFrame > 0;
    if (seeks || window) backend = MakeSeekingBackend(std::move(backend), seeks, options.AtFrame);
    InstallPlatform(std::move(backend));
    // A window shows the scene sought while the show runs unseen up to it.
    if (!plan.StartScene.empty() && window)
        Platform().BeginSeek(SeekCaption(ProgrammeIndex(plan.StartScene)));
    SetScorePlan(plan);
    ScriptEscKeys(options.EscAt);
    if (window) SetChapterCallback(OnChapterKeys);
}

// Plays the show, and again for --loop; the exit code of a show that ended as it should.
int PlayRounds(const TroxOptions& options, const ScorePlan& plan) {
    while (true) {
        // --until ends the show after its scene as after its last part.
        const bool stoppedEarly = PlayShow(plan);
        // What the show was written into is complete now (a video gets its name).
        if (const int code = CompleteRun(); code != 0) return code;
        if (stoppedEarly && !options.Loop) ReleaseAll();
        if (stoppedEarly && options.Loop) DoneGraphics();
        ShowExitText(std::cout);
        if (!options.Loop) break;
        // --loop: the show again, from its start or the --scene it started at.
        StartAgain(plan, "");
    }
    ReleaseAll();
    return 0;
}

// The one place where a failure becomes an exit code, for the exception being handled:
// everything released first, so that the window is gone before a line is printed.
int ExitCodeOfFailure() {
    try {
        throw;
    } catch (const EndBeforeShow& end) {
        ReleaseAll();
        if (!end.Message.empty()) std::cerr << "trox: " << end.Message << "\n";
        return end.Code;
    } catch (const RunError& failure) {
        return EndOver(failure);
    } catch (const SoundError& failure) {
        return EndOver(failure);
    } catch (const TimelineFailure& failure) {
        ReleaseAll();
        std::cerr << "trox: " << failure.Message << "\n";
        return 1;
    } catch (const ShowInterrupted& interrupted) {
        // --max-frames (or the window closed) ends the show as it should: outputs are kept.
        if (interrupted.ExitCode != 0) {
            ReleaseAll();
            return interrupted.ExitCode;
        }
        const int code = CompleteRun();
        ReleaseAll();
        return code;
    } catch (const std::bad_alloc&) {
        return EndOverMemory();
    }
}
} // namespace

int RunTrox(int argc, char** argv) {
    TroxOptions options;
    try {
        std::string error;
        if (!ParseOptions(argc, argv, options, error)) {
            std::cerr << "trox: " << error << "\n" << UsageText();
            return 64;
        }
        if (options.Help || options.Version || options.Completion) {
            HoldStandardOutput();
            if (options.Help)
                std::cout << UsageText();
            else if (options.Version)
                std::cout << "trox " << TROX_VERSION << "\n";
            else
                std::cout << CompletionScript();
            return EndWritten();
        }
        for (const std::string& word : options.IgnoredWords) {
            if (word.size() >= 2 && (word[0] == '/' || word[0] == '-'))
                std::cerr << "trox: \"" << word << "\" is not /B (exactly, in capitals): Esc "
                          << "will not reach the show\n";
            else
                std::cerr << "trox: \"" << word << "\" is neither /B nor an option, and is "
                          << "ignored\n";
        }
    } catch (const std::bad_alloc&) {
        return EndOverMemory();
    }
    return RunTroxWith(std::move(options));
}

int RunTroxWith(TroxOptions options) {
    try {
        const ScorePlan plan{options.StartScene, options.UntilScene};
        CheckPlan(plan);
        ResetShow();
        // What an earlier run in this process kept came from its own data and settings.
        ForgetKeptStarts();
        AllowEscape = options.FirstParameter == "/B";
        FindDataAndSettings(options);
        // Past a file size limit a write fails (and says so) rather than ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        CheckDataOfRecording(options);
        if (options.ListScenes) return ListTheScenes();
        if (options.ListDataFiles) return ListTheDataFiles();
        EstimateRenderEnd(options, plan);
        InstallOutputs(options, plan);
        return PlayRounds(options, plan);
    } catch (...) {
        return ExitCodeOfFailure();
    }
}
