// The ffmpeg program behind pipes.
#include "platform/capture/ffmpeg_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/platform.h"

extern char** environ;

namespace {
constexpr int AudioDescriptor = 3; // where ffmpeg reads the audio ("pipe:3")
// Frames of video that may wait in memory while ffmpeg is busy; past this the writer waits,
// unless ffmpeg has taken all the audio there is (it may need more sound before it reads more
// pictures: its encoders and muxer work in blocks of their own).
constexpr size_t MostVideoFramesWaiting = 4;
// Audio that may wait in memory while ffmpeg reads video (about a minute); past this the writer
// waits, unless ffmpeg has taken all the video there is.
constexpr size_t MostAudioWaiting = 10u << 20;
// The audio pipe is small, so that "ffmpeg has taken all the audio" means it is reading audio
// now rather than that the pipe has room for another second of it.
constexpr int AudioPipeBytes = 4096;
constexpr size_t ErrorTail = 4096; // how much of ffmpeg's standard error is kept

// A pipe whose ends are above the standard descriptors and fd 3 (so that moving one into place
// in the child never meets itself), closed on exec. On failure errno says why: EMFILE also when
// the open-file limit is too low for descriptors from 10 up (where the system says EINVAL).
bool MakePipe(int& readEnd, int& writeEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int error = 0;
    for (int& fd : fds) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        if (moved < 0 && error == 0) error = errno == EINVAL ? EMFILE : errno;
        close(fd);
        fd = moved;
    }
    readEnd = fds[0];
    writeEnd = fds[1];
    errno = error;
    return readEnd >= 0 && writeEnd >= 0;
}

// Why the pipes could not be made, in words that say what to change.
std::string PipeFailure(int error) {
    std::string why = std::string("cannot make pipes for ffmpeg: ") + std::strerror(error);
    rlimit limit{};
    if (error == EMFILE && getrlimit(RLIMIT_NOFILE, &limit) == 0)
        why += " (the limit is " + std::to_string(limit.rlim_cur) +
               " open files; ulimit -n raises it, 64 is plenty)";
    return why;
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool IsExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The last line of Text that says something.
std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of(" \r\n\t");
    if (end == std::string::npos) return {};
    const size_t start = text.find_last_of("\r\n", end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}
} // namespace

std::string FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return IsExecutable(program) ? program : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        if (IsExecutable(candidate)) return candidate;
        start = colon + 1;
    }
    return {};
}

FfmpegPipe::~FfmpegPipe() {
    Abandon();
}

bool FfmpegPipe::Start(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& error) {
    // A reader that went away shows as EPIPE on the write, not as a signal that ends the show.
    std::signal(SIGPIPE, SIG_IGN);
    int videoRead = -1, audioRead = -1, errorsWrite = -1;
    if (!MakePipe(videoRead, Video) || !MakePipe(audioRead, Audio) ||
        !MakePipe(Errors, errorsWrite)) {
        error = PipeFailure(errno);
        CloseFd(videoRead);
        CloseFd(audioRead);
        CloseFd(errorsWrite);
        CloseInputs();
        CloseFd(Errors);
        return false;
    }
    // Bigger pipes take a frame in fewer turns; the default sizes work too.
    fcntl(Video, F_SETPIPE_SZ, 1 << 20);
    fcntl(Audio, F_SETPIPE_SZ, AudioPipeBytes);
    for (int fd : {Video, Audio, Errors})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, videoRead, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorsWrite, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, audioRead, AudioDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group; the signals the show ignores or catches are its defaults again.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int result =
        posix_spawnp(&Pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    CloseFd(videoRead);
    CloseFd(audioRead);
    CloseFd(errorsWrite);
    Stalled = false;
    if (result != 0) {
        Pid = -1;
        error = "cannot start " + program + ": " + std::strerror(result);
        CloseInputs();
        CloseFd(Errors);
        return false;
    }
    return true;
}

void FfmpegPipe::Waiting::Append(std::span<const uint8_t> more) {
    // What was sent is dropped once it is most of the buffer, so the buffer stays small.
    if (Sent > 0 && Sent >= Bytes.size() / 2) {
        Bytes.erase(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Sent));
        Sent = 0;
    }
    Bytes.insert(Bytes.end(), more.begin(), more.end());
}

ssize_t FfmpegPipe::Waiting::WriteTo(int fd) {
    const ssize_t n = write(fd, Bytes.data() + Sent, Size());
    if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    Sent += static_cast<size_t>(n);
    return n;
}

bool FfmpegPipe::Write(std::span<const uint8_t> video, std::span<const uint8_t> audio,
                       std::string& error) {
    if (Pid < 0 || Video < 0) {
        error = "ffmpeg is not running";
        return false;
    }
    VideoWaiting.Append(video);
    AudioWaiting.Append(audio);
    // The stall limit counts time spent waiting here, not the show's own time between frames.
    LastTaken = Clock::now();
    const size_t mostVideo = MostVideoFramesWaiting * video.size();
    bool wait = false;
    do {
        // Whatever ffmpeg takes now; then waits while too much of one input is left and ffmpeg
        // still has some of the other to read. When it has read all of the other, it may be
        // waiting for more of it, and only the next frames bring that: waiting here then would
        // leave both sides waiting for ever.
        if (!Pump(wait)) {
            error = Failure();
            return false;
        }
        wait = true;
    } while ((VideoWaiting.Size() > mostVideo && AudioWaiting.Size() > 0) ||
             (AudioWaiting.Size() > MostAudioWaiting && VideoWaiting.Size() > 0));
    return true;
}

bool FfmpegPipe::Pump(bool wait) {
    pollfd fds[3] = {};
    nfds_t count = 0;
    int videoSlot = -1, audioSlot = -1;
    const int errorsSlot = static_cast<int>(count);
    fds[count++] = {Errors, POLLIN, 0};
    if (Video >= 0 && VideoWaiting.Size() > 0) {
        videoSlot = static_cast<int>(count);
        fds[count++] = {Video, POLLOUT, 0};
    }
    if (Audio >= 0 && AudioWaiting.Size() > 0) {
        audioSlot = static_cast<int>(count);
        fds[count++] = {Audio, POLLOUT, 0};
    }
    int timeout = 0;
    if (wait) {
        CheckInterruptSignals();
        // ffmpeg that takes nothing for this long hangs, or waits for something that will not
        // come: the export ends rather than wait for ever.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            LastTaken + StallLimit - Clock::now());
        if (left.count() <= 0) {
            Stalled = true;
            return false;
        }
        // In slices, so that a signal that comes just before the wait is seen after one.
        timeout = static_cast<int>(std::min<int64_t>(left.count(), 500));
    }
    const int ready = poll(fds, count, timeout);
    if (ready < 0) {
        if (errno != EINTR) return false;
        CheckInterruptSignals();
        return true;
    }
    if (fds[errorsSlot].revents != 0) ReadErrors();
    for (const auto& [slot, fd, waiting] : {std::tuple{videoSlot, Video, &VideoWaiting},
                                            std::tuple{audioSlot, Audio, &AudioWaiting}}) {
        if (slot < 0 || fds[slot].revents == 0) continue;
        if ((fds[slot].revents & (POLLERR | POLLHUP)) != 0) return false;
        const ssize_t taken = waiting->WriteTo(fd);
        if (taken < 0) return false;
        if (taken > 0) LastTaken = Clock::now();
    }
    return true;
}

void FfmpegPipe::ReadErrors() {
    if (Errors < 0) return;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(Errors, buffer, sizeof buffer);
        if (n > 0) {
            ErrorText.append(buffer, static_cast<size_t>(n));
            if (ErrorText.size() > ErrorTail) ErrorText.erase(0, ErrorText.size() - ErrorTail);
            continue;
        }
        if (n == 0) CloseFd(Errors); // ffmpeg closed it: it has ended
        return;
    }
}

void FfmpegPipe::WaitForEnd(std::optional<Clock::duration> limit) {
    const auto deadline = Clock::now() + limit.value_or(Clock::duration::zero());
    while (Pid > 0) {
        const pid_t ended = waitpid(Pid, &Status, WNOHANG);
        if (ended == Pid || (ended < 0 && errno != EINTR)) {
            Pid = -1;
            break;
        }
        if (limit && Clock::now() >= deadline) {
            Stop();
            break;
        }
        CheckInterruptSignals();
        // What it says meanwhile is read as it comes; its end shows as the end of its standard
        // error, but it is waited for by its process (a child of its own may keep that open).
        pollfd errors{Errors, POLLIN, 0};
        if (poll(&errors, Errors >= 0 ? 1 : 0, 100) > 0) ReadErrors();
    }
    ReadErrors();
    CloseFd(Errors);
}

std::string FfmpegPipe::Failure() {
    // ffmpeg stopped reading: take what it said and how it ended. One that hangs is stopped;
    // one that ended or is ending gets a moment to say why.
    CloseInputs();
    if (Stalled) Stop();
    WaitForEnd(std::chrono::seconds(5));
    std::string why;
    if (Stalled) {
        why = "ffmpeg took nothing for " +
              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(StallLimit).count()) +
              " s: it hangs or waits for something, and was stopped";
    } else if (WIFSIGNALED(Status)) {
        why = std::string("ffmpeg was killed (") + strsignal(WTERMSIG(Status)) + ")";
    } else if (WIFEXITED(Status) && WEXITSTATUS(Status) != 0) {
        why = "ffmpeg failed (exit code " + std::to_string(WEXITSTATUS(Status)) + ")";
    } else {
        why = "ffmpeg stopped reading before the end";
    }
    const std::string said = LastLine(ErrorText);
    return said.empty() ? why : why + ": " + said;
}

bool FfmpegPipe::Finish(std::string& error) {
    if (Pid < 0) {
        error = "ffmpeg is not running";
        return false;
    }
    // What is still waiting goes first, and each input ends as soon as all of it is written:
    // ffmpeg may need the end of one before it reads the rest of the other.
    LastTaken = Clock::now();
    while (true) {
        if (VideoWaiting.Size() == 0) CloseFd(Video);
        if (AudioWaiting.Size() == 0) CloseFd(Audio);
        if (Video < 0 && Audio < 0) break;
        if (!Pump(true)) {
            error = Failure();
            return false;
        }
    }
    // Then ffmpeg completes the file, which takes as long as it takes (an .mp4 is rewritten
    // with its index first): no limit here, but a signal still ends the wait.
    WaitForEnd(std::nullopt);
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0) return true;
    error = Failure();
    return false;
}

void FfmpegPipe::Abandon() {
    CloseInputs();
    CloseFd(Errors);
    Stop();
}

void FfmpegPipe::Stop() {
    if (Pid <= 0) return;
    // The whole process group: whatever ffmpeg started goes with it.
    kill(-Pid, SIGKILL);
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
}

void FfmpegPipe::CloseInputs() {
    CloseFd(Video);
    CloseFd(Audio);
}
