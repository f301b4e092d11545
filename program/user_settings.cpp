// Making the user's own sound settings on the first run of the installed show.
#include "program/user_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "base/output_file.h"
#include "sound/sound_config.h"

namespace fs = std::filesystem;

namespace {
// Writes Bytes into Path as a new file, whole or not at all: they are written under a fresh
// name beside it, flushed to the disk, and then linked under Path, which never replaces a file
// (or a link) that is there, nor follows one. A failure leaves no file behind.
bool WriteNewFile(const fs::path& path, const std::array<uint8_t, SoundConfigBytes>& bytes,
                  std::string& why) {
    fs::path fresh;
    const int fd = CreateFreshFile(path, fresh);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    int error = written < 0 ? errno : ENOSPC;
    bool ok = written == static_cast<ssize_t>(bytes.size());
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    bool placed = false; // the fresh name is gone: renamed into place
    if (ok && ::link(fresh.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
        // A file system without hard links: a rename that never replaces does the same.
        if (error == EPERM || error == EOPNOTSUPP) {
            ok = placed =
                ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
            if (!ok) error = errno;
        }
    }
    if (!placed) ::unlink(fresh.c_str());
    if (!ok) why = std::strerror(error);
    return ok;
}

// The settings folder Dir is a symbolic link: settings are not saved through it (as root,
// ~/.config/trox linked to /etc would put a trox.cfg into /etc). Its target comes back in Target.
bool FolderIsLink(const fs::path& dir, fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(dir, ec))) return false;
    target = fs::read_symlink(dir, ec);
    return true;
}
} // namespace

bool MakeSettingsFolder(const fs::path& dir, std::string& why) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(dir, ec)) {
        why = "not a folder";
        return false;
    }
    return true;
}

fs::path PrepareUserSettings(const DataLookup& where, std::ostream& notes) {
    const fs::path& file = where.SettingsFile;
    if (file.empty()) {
        notes << "trox: no home folder to keep sound settings in (" << where.NoSettingsWhy
              << "); playing with the default settings\n";
        return {};
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return file;
    std::string why;
    fs::path target;
    if (FolderIsLink(file.parent_path(), target)) {
        notes << "trox: " << file.parent_path().string() << " is a link to " << target.string()
              << ": sound settings are not saved through it; playing with the default "
                 "settings\n";
        return {};
    }
    if (MakeSettingsFolder(file.parent_path(), why) &&
        WriteNewFile(file, EncodeSoundConfig(SoundConfig{}), why)) {
        notes << "trox: saved the default sound settings (detect the output, 44100 Hz) in "
              << file.string() << "; trox-setup changes them\n";
        return file;
    }
    // Another run of the show may have saved them in the meantime.
    if (fs::exists(fs::symlink_status(file, ec))) return file;
    notes << "trox: cannot save sound settings in " << file.string() << " (" << why
          << "); playing with the default settings\n";
    return {};
}
