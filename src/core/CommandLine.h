// The command line as the programs read it. Each program has a table of its
// options; they are taken wherever they stand, each with its value (the next
// word) when it takes one, and "--" ends them. The first other word, taken
// whole (blanks included; the shell has already split the words), is the
// game directory; a word starting with '-' that names no option is an unknown
// option, unless a directory of that name exists, which stays a plain word.
// Its DOS form, GamePath, is the argument with the letters a to z in upper
// case and one backslash after it; it is what the log lines show, while the
// files are looked for by the argument as typed.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// One option of a program's table.
struct OptionRule {
    const char* word;             // "--player"
    const char* value = nullptr;  // what its value is ("a player number"); none: it takes no value
};

// A command line read by a program's table.
struct CommandWords {
    std::vector<std::pair<std::string, std::string>> options;  // each option met and its value, in order
    std::optional<std::string> gameDirectory;                  // the first plain word
    std::vector<std::string> further;                          // the plain words after it
    std::string error;  // the first fault met (an unknown option, a value missing); empty when none

    bool Has(const std::string& word) const;
    // The value the option was given last; none when it was not given.
    std::optional<std::string> Last(const std::string& word) const;
    // Every value the option was given, in order.
    std::vector<std::string> All(const std::string& word) const;
};

// Reads words (the program's name left out) by rules. isDirectory tells
// whether a word starting with '-' that names no option names an existing
// directory.
CommandWords ReadCommandWords(const std::vector<std::string>& words, std::span<const OptionRule> rules,
                              const std::function<bool(const std::string&)>& isDirectory);

// The first argument after the program name; empty when there is none. An
// empty argument is the current directory, like none.
std::string GameArgument(int argc, const char* const* argv);

// GamePath of an argument: the argument upper-cased and followed by one
// backslash, always (also after one it ends in); empty for an empty argument.
std::string GamePathFromArgument(const std::string& argument);
