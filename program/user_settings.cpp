// Making the user's own sound settings on the first run of the installed show.
#include "program/user_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "sound/sound_config.h"

namespace fs = std::filesystem;

namespace {
// Writes Bytes into Path as a new file: never over a file that is there, nor through a
// symbolic link under that name. A failed write leaves no file behind.
bool WriteNewFile(const fs::path& path, const std::array<uint8_t, SoundConfigBytes>& bytes,
                  std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int writeError = errno;
    if (::close(fd) != 0 || written != static_cast<ssize_t>(bytes.size())) {
        why = std::strerror(written < 0 ? writeError : ENOSPC);
        ::unlink(path.c_str());
        return false;
    }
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
        notes << "trox: no home folder to keep sound settings in ($HOME and $XDG_CONFIG_HOME are "
                 "unset); playing with the default settings\n";
        return {};
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return file;
    std::string why;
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
