// Running a piece of a test in a child process: the display and sound libraries keep global
// state and memory of their own to the end of a process, which the tests' own process should
// not share.
#pragma once

#include <functional>
#include <string>

struct ChildRun {
    bool Ended = false; // the child ran Body to its end
    std::string Result; // what Body returned
    std::string Errors; // what the child wrote on standard error
};

// Runs Body in a child process with standard error caught, and waits for it.
ChildRun RunInChild(const std::function<std::string()>& body);
