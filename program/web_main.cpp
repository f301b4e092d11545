// The show in a web browser: the program the page runs, over the page's own backends. The page
// hands it a command line built from its address (/B, --scene, --until, --offline).
#include "base/data_files.h"
#include "platform/web/browser.h"
#include "platform/web/web_backend.h"
#include "program/choose_backend.h"
#include "program/trox.h"

extern "C" {
// Tells the page the show has ended, with the program's exit code.
void trox_page_finished(int code);
}

std::unique_ptr<PlatformBackend> MakeChosenBackend(TroxOptions& options, std::string& error) {
    if (options.RunVideo || !options.Offline.FramesDir.empty() ||
        !options.Offline.WavPath.empty()) {
        error = "the page writes no files: frames and samples of a deterministic run are read "
                "from the page";
        return nullptr;
    }
    if (options.RunOffline) return MakeWebExactBackend(options.Offline.MaxFrames);
    return MakeWebLiveBackend();
}

int main(int argc, char** argv) {
    // The page fetches the data files while the show plays: each is waited for when opened.
    SetDataFileHook(WaitForDataFile);
    const int code = RunTrox(argc, argv);
    trox_page_finished(code);
    return code;
}
