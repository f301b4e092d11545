// Finding and reading the show's data files.
#include "assets/data_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/run_error.h"

// The process's current folder by default. Every lookup below joins names onto it, so changing it
// moves all later opens and reads.
std::filesystem::path DataDirectory = ".";

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}
} // namespace

// Errors from exists and the directory scan go into ec instead of being thrown, and an unreadable
// folder just gives no matches. With no match the exact path is still returned, so the caller
// reports that path as missing. Example: for "FONT4.FNT" with entries "font4.fnt" and "Font4.fnt",
// the result is "Font4.fnt", because 'F' sorts before 'f'.
std::filesystem::path DataFilePath(const std::string& name) {
    std::error_code ec;
    const auto exact = DataDirectory / name;
    if (std::filesystem::exists(exact, ec)) return exact;
    const std::string wanted = Lower(name);
    std::vector<std::filesystem::path> matches;
    for (const auto& entry : std::filesystem::directory_iterator(DataDirectory, ec)) {
        if (Lower(entry.path().filename().string()) == wanted) matches.push_back(entry.path());
    }
    if (matches.empty()) return exact;
    // Several spellings of one name: take the first in name order, so the choice is stable.
    return *std::min_element(matches.begin(), matches.end());
}

std::FILE* OpenDataFile(const std::string& name) {
    std::error_code ec;
    const auto path = DataFilePath(name);
    // A directory gives nullptr here, the same as a missing file, rather than a stream.
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    return std::fopen(path.string().c_str(), "rb");
}

std::vector<uint8_t> ReadDataFile(const std::string& name, const std::string& where) {
    const auto path = DataFilePath(name);
    std::error_code ec;
    // The order of these tests gives each case its own run-time error: missing (2), a directory
    // (5), not openable (5), unreadable (100).
    if (!std::filesystem::exists(path, ec)) FailRun(FileNotFound, where, name + ": file not found");
    if (std::filesystem::is_directory(path, ec))
        FailRun(AccessDenied, where, name + ": is a directory");
    std::ifstream file(path, std::ios::binary);
    if (!file) FailRun(AccessDenied, where, name + ": cannot be opened");
    // The extra parentheses keep this a variable definition rather than a function declaration.
    // The stream-buffer iterators take every byte up to the end of the file and skip nothing.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) FailRun(DiskReadError, where, name + ": read error");
    return bytes;
}
