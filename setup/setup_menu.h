// A small menu on the terminal: arrow keys (or j/k) move, Enter takes the line, a number takes
// its line at once, q or Esc leaves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Shows Title and Lines, starting on line Current, and waits for a choice on standard input
// (which must be a terminal). Returns the index chosen, or nothing when the person leaves or
// the input ends.
std::optional<size_t> AskChoice(const std::string& title, const std::vector<std::string>& lines,
                                size_t current);
