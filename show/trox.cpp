// The program entry: start-up, the three parts of the show, shutdown.
#include "show/trox.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "assets/data_files.h"
#include "base/tables.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "show/closing/closing_part.h"
#include "show/exit_text.h"
#include "show/frame_count.h"
#include "show/keyboard.h"
#include "show/main/main_part.h"
#include "show/opening/opening_part.h"
#include "show/options.h"
#include "base/run_error.h"
#include "show/show_state.h"
#include "sound/music.h"

uint16_t SyncValue = 0;
ModuleHandle* MainModule = nullptr;
Object3D TroxObject, TabletObject, KnotObject;

namespace {
// The configuration check: the file must open for reading and writing (a write-protected file
// counts as missing). Its contents are read later by the sound system.
bool ConfigFileOpens() {
    std::FILE* file = std::fopen(DataFilePath("trox.cfg").c_str(), "r+b");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The expected length of the show in frames, for the offline progress bar: the three modules
// played once, and the timed stretches around them.
uint64_t EstimateShowFrames() {
    double seconds = 5.2 + 101.0;
    for (const char* name : {"seele.s3m", "just.s3m"}) {
        try {
            seconds += ModuleLengthSeconds(ReadDataFile(name, "estimate"));
        } catch (const RunError&) {
        }
    }
    return static_cast<uint64_t>(seconds * 70);
}

void LoadMainObject(Object3D& object, const char* fileName, uint16_t scale) {
    object.FileName = fileName;
    object.Scale = scale;
    LoadObject(object);
}

void RunShow() {
    HookKeyboard();
    FaceFraction = 1.0;
    BuildTrigTables();
    BuildObjTables();

    OpeningPart();

    LoadMainObject(TroxObject, "trox.o3d", 626);
    LoadMainObject(TabletObject, "tablet.o3d", 326);
    LoadMainObject(KnotObject, "knot.o3d", 70);
    RetraceMeasure(SyncValue);
    RetraceSyncStart(SyncValue, CountFrame);
    MainModule = ModuleLoad("just.s3m", S3mPlayer);
    ModulePlay(MainModule, 0);
    PlayerSetPosition(Player, 0);
    FrameCount = 0;

    MainPartScenes();

    FreeObject(TroxObject);
    FreeObject(TabletObject);
    ModuleStop(MainModule);
    ModuleFree(MainModule);
    MainModule = nullptr;

    ClosingPart();
    UnhookKeyboard();
}

// Releases the display and the audio on every way out, so that the window is gone before any
// message is printed.
void ReleaseAll() {
    UnhookKeyboard();
    SoundClose();
    InstallPlatform(nullptr);
}
} // namespace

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

    AllowEscape = options.FirstParameter == "/B" ? 1 : 0;
    DataDirectory = options.DataDir;
    if (!ConfigFileOpens()) {
        std::cout << "YOU MUST RUN SETUP FIRST." << std::endl;
        return 0;
    }

    std::unique_ptr<PlatformBackend> backend;
    if (options.RunOffline) {
        options.Offline.Progress = isatty(fileno(stderr)) != 0;
        if (options.Offline.Progress) options.Offline.EstimatedFrames = EstimateShowFrames();
        backend = MakeOfflineBackend(options.Offline, error);
        CatchInterruptSignals();
    } else {
        backend = MakeSdlBackend(options.Live, error);
        if (!backend) error += "; to render without a window, run with --offline";
    }
    if (!backend) {
        std::cerr << "trox: " << error << "\n";
        return 1;
    }
    InstallPlatform(std::move(backend));

    try {
        RunShow();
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
        ReleaseAll();
        return interrupted.ExitCode;
    }
    ReleaseAll();
    return 0;
}
