// The command line as the programs read it: the first argument, taken whole
// (blanks included; the shell has already split the words), is the game
// directory, and further arguments are ignored. Its DOS form, GamePath, is
// the argument with the letters a to z in upper case and one backslash after
// it; it is what the log lines show, while the files are looked for by the
// argument as typed.
#pragma once
#include <string>

// The first argument after the program name; empty when there is none. An
// empty argument is the current directory, like none.
std::string GameArgument(int argc, const char* const* argv);

// GamePath of an argument: the argument upper-cased and followed by one
// backslash, always (also after one it ends in); empty for an empty argument.
std::string GamePathFromArgument(const std::string& argument);
