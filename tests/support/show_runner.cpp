// Runs the trox program for tests.
#include "support/show_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

// Wraps text in single quotes for the shell. A quote inside becomes '\'' (close, escaped quote,
// reopen), so it's gives 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ShowRun RunShellCommand(const std::string& command) {
    ShowRun run;
    // Standard error is merged into Output along with standard output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Output.append(buffer, n);
    const int status = pclose(pipe);
    // ExitCode is -1 when the shell did not exit normally.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ShowRun RunTroxProgram(const std::vector<std::string>& arguments, const std::string& limit) {
    return RunProgram(TROX_SHOW_TOOL, arguments, limit);
}

ShowRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& limit) {
    // Unsetting DISPLAY and WAYLAND_DISPLAY keeps the program from reaching a display server, and
    // its standard input comes from /dev/null.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(program);
    for (const std::string& argument : arguments)
        command += " " + Quote(argument);
    command += " </dev/null";
    // Limit runs first in the same bash. exec then replaces bash with the program, so whatever
    // Limit set holds for the program, and the exit status is the program's.
    if (!limit.empty()) command = "bash -c " + Quote(limit + "; exec " + command + " 2>&1");
    return RunShellCommand(command);
}

std::filesystem::path FreshFolder(const std::string& name) {
    // The process number keeps test runs that share the machine apart.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("trox-test-" + name + "-" + std::to_string(getpid()));
    // Leftovers from an earlier run with the same name and process number are removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> SoundConfigFile(int device, int mixRate, int outputMode) {
    std::vector<uint8_t> bytes;
    // Writes seven 16-bit little-endian words: Device, four -1s (each 0xFF 0xFF), MixRate and
    // OutputMode. For example, a device of 3 is written as 03 00.
    for (int word : {device, -1, -1, -1, -1, mixRate, outputMode}) {
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
    }
    return bytes;
}
