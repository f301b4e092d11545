// The main part's words: the greeting of the rippling words and the pool the scattered words
// are drawn from.
#pragma once

#include <array>
#include <string_view>

// Rows 0..15: the greeting, one word at a time ("GREETS", "GO", "TO" and thirteen groups).
// Rows 16..35: the pool of the scattered words.
inline constexpr int GreetingRows = 16;
inline constexpr int WordPoolFirst = 16;
inline constexpr int WordPoolRows = 20;

extern const std::array<std::string_view, 36> WordTable;
