// The timeline file.
#include "show/timeline.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/output_file.h"
#include "graphics/display.h"
#include "show/frame_count.h"
#include "sound/music.h"

namespace {
// Lines are gathered and written a few KiB at a time.
constexpr size_t FlushBytes = 4096;

OutputFile Out; // under a fresh name until the timeline is closed (see OpenOutput)
int File = -1;  // Out's descriptor while the timeline is written
std::string Path;
bool AnyLine = false; // a line has been written: the run has begun
std::string Pending;  // whole lines not yet written
off_t Written = 0;    // bytes of whole lines in the file
bool EveryPass = false;

// Closes the file: what it holds takes the timeline's name when Keep (a rename, unless it is
// a stream), else it is removed and whatever was under the name stays. A failed rename is
// returned ("" when all went well).
std::string CloseFile(bool keep) {
    std::string why;
    if (File >= 0 && keep) {
        CommitOutput(Out, why);
    } else {
        DiscardOutput(Out);
    }
    File = -1;
    Pending.clear();
    EveryPass = false;
    AnyLine = false;
    return why;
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
    CloseFile(true);
    throw TimelineFailure{message};
}
} // namespace

bool OpenTimeline(const std::string& path, bool everyPass, std::string& error) {
    CloseTimeline();
    std::string why;
    if (!OpenOutput(path, Out, why)) {
        error = "cannot write the timeline " + path + ": " + why;
        return false;
    }
    File = Out.Descriptor;
    Path = path;
    Written = 0;
    EveryPass = everyPass;
    AnyLine = false;
    return true;
}

bool FinishTimeline(std::string& error) {
    if (File < 0) return true;
    std::string why = Flush();
    const std::string placed = CloseFile(true);
    if (why.empty()) why = placed;
    if (why.empty()) return true;
    error = "cannot write the timeline " + Path + ": " + why;
    return false;
}

void CloseTimeline() {
    // The show ended some other way: what it got so far is kept, as far as it goes; a run
    // that ended before its first line leaves whatever was under the name as it was.
    if (File >= 0) Flush();
    CloseFile(AnyLine);
}

bool TimelineWantsPasses() {
    return File >= 0 && EveryPass;
}

void WriteTimeline(const char* event, const char* sceneId, const char* mark) {
    if (File < 0) return;
    AnyLine = true;
    Pending += std::to_string(FramesShown) + " " + std::to_string(FrameCount.load()) + " " +
               std::to_string(PlayerInfo.Position) + " " + std::to_string(PlayerInfo.Row) + " " +
               event + " " + sceneId;
    if (mark != nullptr) Pending += std::string(" ") + mark;
    Pending += '\n';
    if (Pending.size() < FlushBytes) return;
    const std::string why = Flush();
    if (!why.empty()) Fail(why);
}
