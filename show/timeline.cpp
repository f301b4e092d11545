// The timeline file.
#include "show/timeline.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "graphics/display.h"
#include "show/frame_count.h"
#include "sound/music.h"

namespace {
// Lines are gathered and written a few KiB at a time.
constexpr size_t FlushBytes = 4096;

int File = -1;
std::string Path;
std::string Pending; // whole lines not yet written
off_t Written = 0;   // bytes of whole lines in the file
bool EveryPass = false;

void CloseFile() {
    if (File >= 0) close(File);
    File = -1;
    Pending.clear();
    EveryPass = false;
}

// Writes the pending lines. On a failure (a full disk) the file keeps only the whole lines
// it got, and the reason is returned; "" when all went well.
std::string Flush() {
    size_t sent = 0;
    while (sent < Pending.size()) {
        const ssize_t n = write(File, Pending.data() + sent, Pending.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const int why = n < 0 ? errno : EIO;
        const size_t lastEnd = sent == 0 ? std::string::npos : Pending.rfind('\n', sent - 1);
        const size_t whole = lastEnd == std::string::npos ? 0 : lastEnd + 1;
        // A line cut by the failure is taken back (a pipe or a device cannot be cut: no harm).
        [[maybe_unused]] const int cut = ftruncate(File, Written + static_cast<off_t>(whole));
        return std::strerror(why);
    }
    Written += static_cast<off_t>(sent);
    Pending.clear();
    return {};
}

// Ends the show over a timeline that cannot be written.
[[noreturn]] void Fail(const std::string& why) {
    const std::string message = "cannot write the timeline " + Path + ": " + why;
    CloseFile();
    throw TimelineFailure{message};
}
} // namespace

bool OpenTimeline(const std::string& path, bool everyPass, std::string& error) {
    CloseTimeline();
    File = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (File < 0) {
        error = "cannot write the timeline " + path + ": " + std::strerror(errno);
        return false;
    }
    Path = path;
    Written = 0;
    EveryPass = everyPass;
    return true;
}

bool FinishTimeline(std::string& error) {
    if (File < 0) return true;
    std::string why = Flush();
    const int file = File;
    File = -1;
    if (close(file) != 0 && why.empty()) why = std::strerror(errno);
    CloseFile();
    if (why.empty()) return true;
    error = "cannot write the timeline " + Path + ": " + why;
    return false;
}

void CloseTimeline() {
    // The show ended some other way: what it got so far is kept, as far as it goes.
    if (File >= 0) Flush();
    CloseFile();
}

bool TimelineWantsPasses() {
    return File >= 0 && EveryPass;
}

void WriteTimeline(const char* event, const char* sceneId, const char* mark) {
    if (File < 0) return;
    Pending += std::to_string(FramesShown) + " " + std::to_string(FrameCount.load()) + " " +
               std::to_string(PlayerInfo.Position) + " " + std::to_string(PlayerInfo.Row) + " " +
               event + " " + sceneId;
    if (mark != nullptr) Pending += std::string(" ") + mark;
    Pending += '\n';
    if (Pending.size() < FlushBytes) return;
    const std::string why = Flush();
    if (!why.empty()) Fail(why);
}
