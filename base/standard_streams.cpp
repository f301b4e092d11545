// The standard streams kept from the program's own files, and standard output checked.
#include "base/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {
ClosedStandardStreams Found;

// Opens /dev/null on descriptor Fd when it is closed; true when it was.
bool FillWhenClosed(int fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return false;
    // The lowest free descriptor is Fd itself, since those below it are open by now.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
    }
    return true;
}
} // namespace

ClosedStandardStreams FillClosedStandardStreams() {
    Found.Input = FillWhenClosed(STDIN_FILENO);
    Found.Output = FillWhenClosed(STDOUT_FILENO);
    Found.Errors = FillWhenClosed(STDERR_FILENO);
    return Found;
}

void HoldStandardOutput() {
    if (isatty(STDOUT_FILENO) == 0) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
}

bool StandardOutputWritten(std::string& why) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (Found.Output) {
        why = "standard output is closed";
        return false;
    }
    if (flushed && std::cout.good() && std::ferror(stdout) == 0) return true;
    why = std::string("cannot write standard output: ") + std::strerror(error != 0 ? error : EIO);
    return false;
}
