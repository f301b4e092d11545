// Running a piece of a test in a child process.
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

ChildRun RunInChild(const std::function<std::string()>& body) {
    ChildRun run;
    // The child writes its standard error to this file, named after the parent's process number,
    // and the parent reads it back after the wait.
    const std::string errors = "/tmp/trox-child-errors-" + std::to_string(getpid()) + ".txt";
    int fds[2];
    if (pipe(fds) != 0) return run;
    // Flushing before fork keeps output buffered in the parent from being written a second time by
    // the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        close(fds[0]);
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr) _exit(2);
        const std::string result = body();
        std::fflush(stderr);
        const ssize_t written = write(fds[1], result.data(), result.size());
        // The exit code is 0 only when the whole result went into the pipe.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // The parent must close its own write end, or read would never see end of file after the child
    // exits.
    close(fds[1]);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        run.Result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A signal or a nonzero exit code leaves Ended false.
    run.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream file(errors);
    run.Errors.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    return run;
}
