// The data directory: where trox.cfg and the show's data files are read from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The directory data files are read from ("." unless the program is told otherwise).
extern std::filesystem::path DataDirectory;

// The path of data file Name in DataDirectory. The exact name is tried first, then any entry
// whose name differs only in ASCII case (the show's names are DOS names).
std::filesystem::path DataFilePath(const std::string& name);

// Reads the whole data file Name. A missing file ends the show with run-time error 2 at Where
// (5 when it cannot be opened, 100 when it cannot be read), naming the file.
std::vector<uint8_t> ReadDataFile(const std::string& name, const std::string& where);

// Opens data file Name for binary reading; nullptr if it is missing or cannot be opened. The
// caller closes it with std::fclose.
std::FILE* OpenDataFile(const std::string& name);
