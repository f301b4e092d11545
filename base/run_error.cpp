// The show's run-time error exit.
#include "base/run_error.h"

RunError::RunError(int code, std::string where, std::string detail)
    : std::runtime_error("Runtime error " + std::to_string(code) + " at " + where + "."),
      Code(code), Where(std::move(where)), Detail(std::move(detail)) {}

void FailRun(int code, const std::string& where, const std::string& detail) {
    throw RunError(code, where, detail);
}

std::string RunErrorText(const RunError& error) {
    std::string text = error.what();
    text += '\n';
    // An empty Detail adds no second line.
    if (!error.Detail.empty()) text += error.Detail + '\n';
    return text;
}
