// The show's run-time error exit: "Runtime error N at <where>." and exit code N.
#pragma once

#include <stdexcept>
#include <string>

// Error numbers of the old run-time that the show can end with.
enum RunErrorCode : int {
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    DiskReadError = 100,
    OutOfMemory = 203,
};

// Thrown to end the show with a run-time error. The program entry catches it, releases the
// display and the audio, prints the message lines and exits with Code.
struct RunError : std::runtime_error {
    int Code;
    std::string Where;  // the operation that failed, e.g. "LoadPicture"
    std::string Detail; // a second line naming the file and the reason; may be empty

    RunError(int code, std::string where, std::string detail);
};

// Ends the show with run-time error Code at Where; Detail names the file and what is wrong.
[[noreturn]] void FailRun(int code, const std::string& where, const std::string& detail = {});

// The console text for an error: "Runtime error 2 at LoadPicture." plus the detail line if any.
std::string RunErrorText(const RunError& error);
