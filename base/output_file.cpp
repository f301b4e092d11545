// Files the programs write, under a fresh name and renamed into place.
#include "base/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace fs = std::filesystem;

namespace {
// A stream rather than a file: a pipe, a device, a socket, or a link to one, or a name the
// system makes for a descriptor (/dev/stdout, /dev/fd/1, /proc/self/fd/1), which a rename could
// not replace and should not.
bool IsStreamPath(const fs::path& path) {
    const auto isStream = [](mode_t mode) {
        return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode) || S_ISBLK(mode);
    };
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (isStream(info.st_mode)) return true;
    if (!S_ISLNK(info.st_mode) || stat(path.c_str(), &info) != 0) return false;
    if (isStream(info.st_mode)) return true;
    // A descriptor's name leads to the file the descriptor is open on (standard output sent to
    // a file by the shell): the user asked for that file.
    const std::string_view text = path.native();
    return text.starts_with("/dev/std") || text.starts_with("/dev/fd/") ||
           (text.starts_with("/proc/") && text.find("/fd/") != std::string_view::npos);
}
} // namespace

int CreateFreshFile(const fs::path& path, fs::path& made) {
    std::string name = (path.parent_path() / ("." + path.filename().native() + ".XXXXXX")).native();
    // mkostemp creates the file exclusively (O_EXCL, which also refuses a link under the name).
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // As a file made by open with mode 0666 would be: the umask decides.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    made = name;
    return fd;
}

bool OpenOutput(const fs::path& path, OutputFile& file, std::string& why) {
    file = OutputFile{};
    file.Path = path;
    if (IsStreamPath(path)) {
        file.Descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            why = std::strerror(EISDIR);
            return false;
        }
        file.Descriptor = CreateFreshFile(path, file.Fresh);
    }
    if (file.Descriptor >= 0) return true;
    why = std::strerror(errno);
    return false;
}

bool CommitOutput(OutputFile& file, std::string& why) {
    bool closed = true;
    int closeError = 0;
    if (file.Descriptor >= 0) {
        closed = close(file.Descriptor) == 0;
        closeError = errno;
        file.Descriptor = -1;
    }
    if (file.Fresh.empty()) {
        if (!closed) why = std::strerror(closeError);
        return closed;
    }
    if (closed && rename(file.Fresh.c_str(), file.Path.c_str()) == 0) {
        file.Fresh.clear();
        return true;
    }
    why = std::strerror(closed ? errno : closeError);
    unlink(file.Fresh.c_str());
    file.Fresh.clear();
    return false;
}

void DiscardOutput(OutputFile& file) {
    if (file.Descriptor >= 0) close(file.Descriptor);
    file.Descriptor = -1;
    if (!file.Fresh.empty()) unlink(file.Fresh.c_str());
    file.Fresh.clear();
}
