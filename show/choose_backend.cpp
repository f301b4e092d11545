// The native program's backends: a window, offline frames and WAV, or a video file.
#include "show/choose_backend.h"

#include <unistd.h>

#include <cstdio>

#include "base/data_files.h"
#include "base/run_error.h"
#include "platform/capture/video_backend.h"
#include "sound/module_player.h"

namespace {
// The expected length of the show in frames, for the offline progress bar: the three modules
// played once, and the timed stretches around them.
uint64_t EstimateShowFrames() {
    double seconds = 5.2 + 101.0;
    for (const char* name : {"seele.s3m", "just.s3m"}) {
        try {
            seconds += ModuleLengthSeconds(ReadDataFile(name, "estimate", ModuleFileLimit));
        } catch (const RunError&) {
        }
    }
    return static_cast<uint64_t>(seconds * DisplayRate);
}
} // namespace

std::unique_ptr<PlatformBackend> MakeChosenBackend(TroxOptions& options, const ScorePlan& plan,
                                                   std::string& error) {
    std::unique_ptr<PlatformBackend> backend;
    if (options.RunVideo) {
        options.Video.Progress = isatty(fileno(stderr)) != 0;
        // The line can tell the time left only when the show runs to its end.
        if (options.Video.Progress && plan.UntilScene.empty())
            options.Video.EstimatedFrames = EstimateShowFrames();
        backend = MakeVideoBackend(options.Video, error);
        CatchInterruptSignals();
    } else if (options.RunOffline) {
        options.Offline.Progress = isatty(fileno(stderr)) != 0;
        if (options.Offline.Progress && plan.UntilScene.empty())
            options.Offline.EstimatedFrames = EstimateShowFrames();
        backend = MakeOfflineBackend(options.Offline, error);
        CatchInterruptSignals();
    } else {
        backend = MakeSdlBackend(options.Live, error);
        if (!backend) error += "; to render without a window, run with --offline";
    }
    return backend;
}
