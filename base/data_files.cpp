// Finding and reading the show's data files.
#include "base/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/run_error.h"

std::filesystem::path DataDirectory = ".";
std::filesystem::path SettingsFile;

namespace {
DataFileHook LookUpHook = nullptr;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Opens Path for reading only if it is a regular file of at most Limit bytes. The open does
// not wait (a pipe or a device is refused, not read).
OpenedFile OpenRegular(const std::filesystem::path& path, size_t limit) {
    OpenedFile opened;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        opened.Code = error == ENOENT    ? FileNotFound
                      : error == ENOTDIR ? PathNotFound
                                         : AccessDenied;
        opened.Why = error == ENOENT ? "file not found" : std::strerror(error);
        return opened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        opened.Code = AccessDenied;
        opened.Why = S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
        return opened;
    }
    if (static_cast<uint64_t>(info.st_size) > limit) {
        ::close(fd);
        opened.Code = DiskReadError;
        opened.Why = "file is " + std::to_string(info.st_size) + " bytes, more than the " +
                     std::to_string(limit) + " its format can hold";
        return opened;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.File = ::fdopen(fd, "rb");
    if (opened.File == nullptr) {
        ::close(fd);
        opened.Code = AccessDenied;
        opened.Why = "cannot be opened";
        return opened;
    }
    opened.Size = static_cast<uint64_t>(info.st_size);
    return opened;
}

// Reads up to Count bytes of Name; Limit is the largest file accepted.
std::vector<uint8_t> ReadOpened(const std::string& name, const std::string& where, size_t limit,
                                size_t count) {
    OpenedFile opened = OpenRegular(DataFilePath(name), limit);
    if (opened.File == nullptr) FailRun(opened.Code, where, name + ": " + opened.Why);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(opened.Size, count)));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), opened.File);
    const bool failed = std::ferror(opened.File) != 0;
    std::fclose(opened.File);
    if (failed) FailRun(DiskReadError, where, name + ": read error");
    // A file that shrank while it was read gives what it still held.
    bytes.resize(got);
    return bytes;
}
} // namespace

void SetDataFileHook(DataFileHook hook) {
    LookUpHook = hook;
}

std::filesystem::path DataFilePath(const std::string& name) {
    if (LookUpHook != nullptr) LookUpHook(name);
    if (!SettingsFile.empty() && Lower(name) == "trox.cfg") return SettingsFile;
    return FindDataFile(DataDirectory, name);
}

std::filesystem::path FindDataFile(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    const auto exact = dir / name;
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
    const std::string wanted = Lower(name);
    std::vector<std::filesystem::path> matches;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (Lower(entry.path().filename().string()) == wanted) matches.push_back(entry.path());
    }
    if (matches.empty()) return exact;
    // Several spellings of one name: take the first in name order, so the choice is stable.
    return *std::min_element(matches.begin(), matches.end());
}

OpenedFile OpenDataFile(const std::string& name, size_t limit) {
    return OpenRegular(DataFilePath(name), limit);
}

std::vector<uint8_t> ReadDataFile(const std::string& name, const std::string& where, size_t limit) {
    return ReadOpened(name, where, limit, limit);
}

std::vector<uint8_t> ReadDataFileStart(const std::string& name, const std::string& where,
                                       size_t count) {
    return ReadOpened(name, where, SIZE_MAX, count);
}
