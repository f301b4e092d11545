// Files the programs write: made under a fresh name beside their own and renamed into place, so
// that a link planted in an output folder is never written through, and a file that is there
// stays whole until its replacement is complete.
#pragma once

#include <filesystem>
#include <string>

struct OutputFile {
    int Descriptor = -1;
    std::filesystem::path Path;  // the name asked for
    std::filesystem::path Fresh; // the fresh name written, "" when Path is written directly
};

// Creates a new file beside Path under a fresh hidden name (".NAME.XXXXXX"), exclusively
// and without following a link; its name comes back in Made. Returns the open descriptor, or
// -1 with errno set.
int CreateFreshFile(const std::filesystem::path& path, std::filesystem::path& made);

// Opens Path to be written from its start. A path that is (or links to) a pipe, a device or a
// socket, or a descriptor's name (/dev/stdout, /dev/fd/N, /proc/self/fd/N), is opened as it is,
// since a stream goes there rather than a file; anything else is written under a fresh name and
// only CommitOutput puts it in place (a link under Path is replaced, never followed). False with
// Why set when it cannot be made.
bool OpenOutput(const std::filesystem::path& path, OutputFile& file, std::string& why);

// Closes File (unless its descriptor was closed already and set to -1) and puts what it holds
// under its name (a rename over whatever is there). False with Why set when the close or the
// rename fails (the fresh file is removed then).
bool CommitOutput(OutputFile& file, std::string& why);

// Closes File and removes what was written under the fresh name: whatever was under its name
// before stays as it was.
void DiscardOutput(OutputFile& file);
