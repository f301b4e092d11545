// A program's command line as a table of options: one reader, the usage lines and a bash
// completion, all made from the same rows, so that what a program takes, what its --help says
// and what the shell offers cannot drift apart.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

// What the reader and the text makers need to know of one option; the same for every program.
struct OptionDescription {
    const char* Name;  // the long name, without "--"
    char Short;        // a one-letter name as well, or 0
    const char* Value; // what the value is called in the help ("DIR"); nullptr: no value
    bool Path;         // the value names a file or folder: not empty; completed from the disk
    const char* Help;  // what it does ('\n' starts another line); nullptr: hidden from --help
    // The words the completion offers for the value, separated by spaces (nullptr for none).
    std::string (*Words)() = nullptr;
};

// One row of a program's table: the option, and what it does to the program's Options.
// Handle takes the value (nullptr for an option without one); false with Error set when the
// value is not one the option takes.
template <typename Options> struct OptionRow {
    OptionDescription Description;
    bool (*Handle)(Options& options, const char* value, std::string& error);
};

// Called with an option's index in the table and its value; false with Error set refuses it.
using OptionCallback = std::function<bool(size_t index, const char* value, std::string& error)>;
// Called with each argument that is not an option, in its place among the options.
using WordCallback = std::function<bool(const char* word, std::string& error)>;

// Reads Argv against Descriptions (GNU style: long options anywhere, "--name=value" or "--name
// value",
// "--" ends the options). False with Error set on an unknown option, a missing value, an empty
// path, or a refusal of a callback.
bool ReadDescribedOptions(int argc, char** argv, std::span<const OptionDescription> descriptions,
                          const OptionCallback& onOption, const WordCallback& onWord,
                          std::string& error);

// The lines of --help for Descriptions: the names in the first column, the help from HelpColumn on.
std::string OptionLines(std::span<const OptionDescription> descriptions, size_t helpColumn);

// A bash completion for Program: its options, each value completed as a folder ("DIR"), a file
// (another path) or from its words, and Words (the program's own words, such as "/B") at the
// start of the line. A script to source, or to install under bash-completion's completions/.
std::string BashCompletion(const std::string& program,
                           std::span<const OptionDescription> descriptions,
                           const std::string& words = "");

// The descriptions of a table, in its order.
template <typename Options>
std::vector<OptionDescription> DescriptionsOf(std::span<const OptionRow<Options>> rows) {
    std::vector<OptionDescription> descriptions;
    for (const OptionRow<Options>& row : rows)
        descriptions.push_back(row.Description);
    return descriptions;
}

// Reads Argv against Rows into Options; OnWord takes each argument that is not an option.
template <typename Options>
bool ReadCommandLine(int argc, char** argv, std::span<const OptionRow<Options>> rows,
                     Options& options, const WordCallback& onWord, std::string& error) {
    const std::vector<OptionDescription> descriptions = DescriptionsOf(rows);
    return ReadDescribedOptions(
        argc, argv, descriptions,
        [&](size_t index, const char* value, std::string& why) {
            return rows[index].Handle(options, value, why);
        },
        onWord, error);
}
