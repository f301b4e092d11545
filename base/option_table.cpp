// The table reader over getopt_long, and the --help lines and bash completion made from a table.
#include "base/option_table.h"

#include <getopt.h>

#include <algorithm>
#include <string_view>

namespace {
// getopt_long's codes: 1 for an argument that is not an option, ':' for a missing value, '?'
// for an unknown option; the table's options from here on, in its order.
constexpr int FirstOptionCode = 256;

// The index of the option getopt_long returned Code for, or -1.
int IndexFor(std::span<const OptionDescription> descriptions, int code) {
    // Each row is matched by its long code, FirstOptionCode plus its index, or by its short
    // letter. For example, row 2 of a table comes back as 258 from its long form, or as 'o' if
    // that is its letter. Letters are below 256, so the two kinds never meet. When two rows share
    // a letter, the first row wins.
    for (size_t i = 0; i < descriptions.size(); ++i)
        if (code == FirstOptionCode + static_cast<int>(i) ||
            (descriptions[i].Short != 0 && code == descriptions[i].Short))
            return static_cast<int>(i);
    // Codes that match no row, such as the '?' of an unknown option, end here.
    return -1;
}

// The long name of option Code, for messages.
std::string OptionName(std::span<const OptionDescription> descriptions, int code) {
    // The code may be a long option's code or a short letter; IndexFor resolves both. A code it
    // cannot place falls back to the generic text.
    const int index = IndexFor(descriptions, code);
    return index >= 0 ? std::string("--") + descriptions[static_cast<size_t>(index)].Name
                      : "the option";
}

// Bash's single quotes around Text.
std::string Quoted(std::string_view text) {
    // A single quote cannot appear inside bash single quotes, so each one becomes '\'' (close,
    // escaped quote, reopen): it's gives 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A bash function name for Program ("trox-setup" gives "_trox_setup").
std::string FunctionName(const std::string& program) {
    // Every character that is not an ASCII letter or digit becomes '_', so "a-b" and "a.b" give
    // the same name.
    std::string name = "_";
    for (char c : program)
        name +=
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return name;
}
} // namespace

bool ReadDescribedOptions(int argc, char** argv, std::span<const OptionDescription> descriptions,
                          const OptionCallback& onOption, const WordCallback& onWord,
                          std::string& error) {
    // The long table is built in the descriptions' order, so each option's code identifies its
    // row.
    std::vector<option> longOptions;
    // "-": other arguments come back in their place; ":": a missing value is told apart.
    std::string shortOptions = "-:";
    for (size_t i = 0; i < descriptions.size(); ++i) {
        const OptionDescription& described = descriptions[i];
        // A row takes a value exactly when Value is set, so the help's value name and the reader
        // agree.
        longOptions.push_back({described.Name,
                               described.Value != nullptr ? required_argument : no_argument,
                               nullptr, FirstOptionCode + static_cast<int>(i)});
        if (described.Short != 0) {
            // A letter that takes a value is followed by ':', so a letter 'o' with a value makes
            // the string "-:o:".
            shortOptions += described.Short;
            if (described.Value != nullptr) shortOptions += ':';
        }
    }
    // getopt_long needs an all-zero entry to end its table.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    optind = 0; // restart getopt (GNU: also re-reads its settings)
    // getopt_long is kept from printing its own messages; every failure is reported through Error
    // instead.
    opterr = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) !=
           -1) {
        if (code == 1) { // a non-option argument, in its place
            if (!onWord(optarg, error)) return false;
            continue;
        }
        // This code comes back only because of the ':' at the start of shortOptions; without it a
        // missing value would look like an unknown option.
        if (code == ':') {
            error = OptionName(descriptions, optopt) + " needs a value";
            return false;
        }
        const int index = IndexFor(descriptions, code);
        if (index < 0) {
            // argv[optind - 1] is the argument getopt just took, which names the unknown option.
            // The range check keeps the read inside argv.
            error = std::string("unknown option: ") +
                    (optind > 0 && optind <= argc ? argv[optind - 1] : "?");
            return false;
        }
        const OptionDescription& described = descriptions[static_cast<size_t>(index)];
        // An empty value, such as "--out=" or "--out ''", is refused here, before the callback
        // sees it.
        if (described.Path && *optarg == 0) {
            error = std::string("--") + described.Name + " needs a path, not an empty one";
            return false;
        }
        // The callback gets the row's index rather than the description, so the caller can map it
        // to its own row, as ReadCommandLine does.
        if (!onOption(static_cast<size_t>(index), optarg, error)) return false;
    }
    // After "--" getopt stops: what follows are words.
    for (int i = optind; i < argc; ++i)
        if (!onWord(argv[i], error)) return false;
    return true;
}

std::string OptionLines(std::span<const OptionDescription> descriptions, size_t helpColumn) {
    std::string text;
    for (const OptionDescription& described : descriptions) {
        if (described.Help == nullptr) continue;
        std::string names = "  ";
        if (described.Short != 0) names += std::string("-") + described.Short + ", ";
        names += std::string("--") + described.Name;
        if (described.Value != nullptr) names += std::string(" ") + described.Value;
        // The names are padded out to helpColumn. With a column of 24, "  -o, --out DIR" (15
        // characters) gets 9 spaces. Names that reach the column get two spaces, and their help
        // starts after the column.
        names += names.size() < helpColumn ? std::string(helpColumn - names.size(), ' ') : "  ";
        const std::string_view help = described.Help;
        size_t start = 0;
        // The test is <=, not <, so empty help still writes one line with the names. A help text
        // ending in '\n' adds a last line of blanks only.
        while (start <= help.size()) {
            // find returns npos on the last line; min turns that into the end, and start then
            // passes size(), which ends the loop.
            const size_t end = std::min(help.find('\n', start), help.size());
            text += (start == 0 ? names : std::string(helpColumn, ' '));
            text += help.substr(start, end - start);
            text += '\n';
            start = end + 1;
        }
    }
    return text;
}

std::string BashCompletion(const std::string& program,
                           std::span<const OptionDescription> descriptions,
                           const std::string& words) {
    // folders, files and none gather "|"-joined case patterns, one arm each. wordCases holds
    // finished arms, one per option with words.
    std::string folders, files, none, names;
    std::string wordCases;
    for (const OptionDescription& described : descriptions) {
        // Options hidden from --help are left out of the completion too.
        if (described.Help == nullptr) continue;
        std::string forms = std::string("--") + described.Name;
        if (described.Short != 0) forms += std::string("|-") + described.Short;
        names += (names.empty() ? "" : " ") + std::string("--") + described.Name;
        if (described.Value == nullptr) continue;
        // Words takes precedence. Among path options, only a Value of exactly "DIR" completes
        // folders; the rest complete files.
        std::string& list = described.Words != nullptr ? wordCases
                            : described.Path && described.Value == std::string_view("DIR") ? folders
                            : described.Path                                               ? files
                                                                                           : none;
        if (described.Words != nullptr)
            list += "    " + forms + ")\n        COMPREPLY=($(compgen -W " +
                    Quoted(described.Words()) + " -- \"$cur\"))\n        return ;;\n";
        else
            list += (list.empty() ? "" : "|") + forms;
    }
    const std::string function = FunctionName(program);
    std::string text =
        "# bash completion for " + program + ", made from its option table by `" + program +
        " --completion`\n" + function + "() {\n" +
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n" +
        "    case $prev in\n";
    if (!folders.empty())
        text += "    " + folders +
                ")\n        compopt -o filenames 2>/dev/null\n"
                "        COMPREPLY=($(compgen -d -- \"$cur\"))\n        return ;;\n";
    if (!files.empty())
        text += "    " + files +
                ")\n        compopt -o filenames 2>/dev/null\n"
                "        COMPREPLY=($(compgen -f -- \"$cur\"))\n        return ;;\n";
    text += wordCases;
    // An option whose value has no completion gets an arm that returns with nothing, so option
    // names are not offered in place of its value.
    if (!none.empty()) text += "    " + none + ")\n        return ;;\n";
    text += "    esac\n";
    std::string offered = names;
    // The program's own words are offered only as the first word, along with the option names.
    if (!words.empty()) {
        // The program's own words come first on the line, before any option.
        text += "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n        COMPREPLY=($(compgen -W " +
                Quoted(words + " " + names) + " -- \"$cur\"))\n        return\n    fi\n";
    }
    // After the case, every position offers the long option names; complete -F ties the function
    // to the program.
    text += "    COMPREPLY=($(compgen -W " + Quoted(offered) + " -- \"$cur\"))\n}\n" +
            "complete -F " + function + " " + program + "\n";
    return text;
}
