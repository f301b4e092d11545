// The data directory: where trox.cfg and the show's data files are read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The directory data files are read from ("." unless the program is told otherwise).
extern std::filesystem::path DataDirectory;
// Where trox.cfg is read from when it is not in DataDirectory (the user's own settings for an
// installed data set); "" keeps it in DataDirectory.
extern std::filesystem::path SettingsFile;

// The largest file each format can hold, checked before a byte is read: pictures and fonts
// are buffered whole in one 64 KiB block; an object holds at most two words of counts, 10920
// vertices and 32767 face-index words; a module keeps its sample data within the first MiB
// the player addresses, plus the samples themselves; a 640 x 480 picture is at most twice its
// pixels when every byte takes a run code, plus its header and palette.
inline constexpr size_t PictureFileLimit = 65535;
inline constexpr size_t FontFileLimit = 65535;
inline constexpr size_t ObjectFileLimit = 4 + 6 * 10920 + 2 * 32767;
inline constexpr size_t ModuleFileLimit = size_t{8} << 20;
inline constexpr size_t VesaPictureFileLimit = 128 + 2 * 640 * 480 + 769;

// The path of data file Name in Dir. The exact name is tried first, then any entry whose name
// differs only in ASCII case (the show's names are DOS names).
std::filesystem::path FindDataFile(const std::filesystem::path& dir, const std::string& name);
// The path of data file Name in DataDirectory, as FindDataFile finds it; trox.cfg (in any case)
// is SettingsFile when that is set. Every data file the show opens is looked up here first,
// so the hook below sees each one before it is opened.
std::filesystem::path DataFilePath(const std::string& name);

// Called with the name of each data file the show looks up (as the show spells it), before it
// is looked up: a program whose data arrives while the show runs (the page, which fetches its
// files as it plays) waits there until the file is whole; a listing records what each scene
// reads. nullptr (the default) calls nothing.
using DataFileHook = void (*)(const std::string& name);
void SetDataFileHook(DataFileHook hook);

// Reads the whole data file Name, which may hold at most Limit bytes. A missing file ends the
// show with run-time error 2 at Where, one that is not a regular file (a directory, a pipe, a
// device) or cannot be opened with 5, one larger than Limit or that cannot be read with 100;
// the second line names the file and the reason. Only regular files are opened, so a pipe
// or a device never blocks the show.
std::vector<uint8_t> ReadDataFile(const std::string& name, const std::string& where, size_t limit);
// Reads at most Count bytes from the start of data file Name (the rest is ignored), with the
// errors of ReadDataFile.
std::vector<uint8_t> ReadDataFileStart(const std::string& name, const std::string& where,
                                       size_t count);

// A data file opened for reading, or why not: File is nullptr, Code the run-time error that
// stands for it (2 not found, 3 path not found, 5 not a regular file or not readable, 100 too
// large) and Why the reason in words.
struct OpenedFile {
    std::FILE* File = nullptr; // the caller closes it with std::fclose
    uint64_t Size = 0;
    int Code = 0;
    std::string Why;
};
// Opens data file Name for binary reading if it is a regular file of at most Limit bytes.
OpenedFile OpenDataFile(const std::string& name, size_t limit);
