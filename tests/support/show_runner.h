// Runs the trox program on a data folder that a test fills, and reads back what it wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ShowRun {
    int ExitCode = -1;
    std::string Output; // standard output and standard error together
};

// Text as one word for the shell, in single quotes.
std::string Quote(const std::string& text);

// Runs Command in the shell, with standard error joined to standard output.
ShowRun RunShellCommand(const std::string& command);

// Runs trox with Arguments (each quoted for the shell), no standard input, no display. Limit,
// when given, is a shell command run first in the same shell (for example "ulimit -f 64").
ShowRun RunTroxProgram(const std::vector<std::string>& arguments, const std::string& limit = "");
// As RunTroxProgram for another program (the setup program).
ShowRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& limit = "");

// A fresh, empty folder under the temporary folder.
std::filesystem::path FreshFolder(const std::string& name);

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// A sound configuration file of seven words.
std::vector<uint8_t> SoundConfigFile(int device, int mixRate = 44100, int outputMode = 0);
