// The native program's backends: a window, offline frames and WAV, or a video file.
#include "program/choose_backend.h"

#include <unistd.h>

#include <cstdio>

#include "platform/capture/video_backend.h"

// Video is chosen over offline when both are asked for, and the window only when neither is; only
// the two windowless runs call CatchInterruptSignals, right after making their backend.
std::unique_ptr<PlatformBackend> MakeChosenBackend(TroxOptions& options, std::string& error) {
    std::unique_ptr<PlatformBackend> backend;
    if (options.RunVideo) {
        // Progress is on only when standard error is a terminal.
        options.Video.Progress = isatty(fileno(stderr)) != 0;
        backend = MakeVideoBackend(options.Video, error);
        CatchInterruptSignals();
    } else if (options.RunOffline) {
        options.Offline.Progress = isatty(fileno(stderr)) != 0;
        backend = MakeOfflineBackend(options.Offline, error);
        CatchInterruptSignals();
    } else {
        backend = MakeSdlBackend(options.Live, error);
        if (!backend) error += "; to render without a window, run with --offline";
    }
    return backend;
}
