// The program entry: start-up, the three parts of the show, shutdown.
#include "show/trox.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/data_files.h"
#include "base/run_error.h"
#include "base/tables.h"
#include "engine3d/renderer.h"
#include "platform/platform.h"
#include "platform/seek_backend.h"
#include "show/choose_backend.h"
#include "show/closing/closing_part.h"
#include "show/exit_text.h"
#include "show/keyboard.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"
#include "show/options.h"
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
    return hint + " (trox-content writes one with the default data set)";
}

// Releases the display, the audio and the timeline on every way out, so that the window is
// gone before any message is printed.
void ReleaseAll() {
    UnhookKeyboard();
    SoundClose();
    InstallPlatform(nullptr);
    CloseTimeline();
}
} // namespace

void RunShow() {
    HookKeyboard();
    OpeningPart();
    MainPart();
    ClosingPart();
    UnhookKeyboard();
}

int RunTrox(int argc, char** argv) {
    TroxOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::cerr << "trox: " << error << "\n" << UsageText();
        return 64;
    }
    if (options.Help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.Version) {
        std::cout << "trox " << TROX_VERSION << "\n";
        return 0;
    }
    return RunTroxWith(options);
}

int RunTroxWith(TroxOptions options) {
    std::string error;
    const ScorePlan plan{options.StartScene, options.UntilScene};
    if (!CheckScorePlan(plan, error)) {
        std::cerr << "trox: " << error << "\n";
        return 64;
    }

    ResetShow();
    AllowEscape = options.FirstParameter == "/B" ? 1 : 0;
    DataDirectory = options.DataDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(DataDirectory, ec)) {
        std::cerr << "trox: --data " << options.DataDir
                  << (std::filesystem::exists(DataDirectory, ec) ? ": not a directory\n"
                                                                 : ": no such directory\n");
        return 1;
    }
    if (!ConfigFileOpens()) {
        std::cout << "YOU MUST RUN SETUP FIRST." << std::endl;
        std::cerr << SetupHint() << std::endl;
        return 0;
    }
    // Past a file size limit a write fails (and says so) rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    std::unique_ptr<PlatformBackend> backend = MakeChosenBackend(options, plan, error);
    if (!backend) {
        std::cerr << "trox: " << error << "\n";
        return 1;
    }
    if (!options.TimelinePath.empty() &&
        !OpenTimeline(options.TimelinePath, options.TimelineFrames, error)) {
        std::cerr << "trox: " << error << "\n";
        return 1;
    }
    // A seek runs the show unseen up to its first scene, then hands over.
    if (!plan.StartScene.empty()) backend = MakeSeekingBackend(std::move(backend));
    InstallPlatform(std::move(backend));
    SetScorePlan(plan);
    ScriptEscKeys(options.EscAt);

    try {
        bool stoppedEarly = false;
        try {
            RunShow();
        } catch (const ScoreFinished&) {
            // --until: the show ends here as after its last part.
            stoppedEarly = true;
        }
        // What the show was rendered into is complete now (a video gets its name).
        if (!Platform().CompleteOutputs()) {
            ReleaseAll();
            return 1;
        }
        if (stoppedEarly) ReleaseAll();
        ShowExitText(std::cout);
    } catch (const RunError& failure) {
        ReleaseAll();
        std::cout << RunErrorText(failure) << std::flush;
        return failure.Code;
    } catch (const SoundError& failure) {
        ReleaseAll();
        // The old library ended with exit code 0 here; a failure must not look like success.
        std::cout << failure.what() << "\n";
        if (!failure.Detail.empty()) std::cout << failure.Detail << "\n";
        return 1;
    } catch (const ShowInterrupted& interrupted) {
        // --max-frames (or the window closed) ends the show as it should: outputs are kept.
        const bool kept = interrupted.ExitCode != 0 || Platform().CompleteOutputs();
        ReleaseAll();
        return kept ? interrupted.ExitCode : 1;
    }
    ReleaseAll();
    return 0;
}
