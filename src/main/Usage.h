// --help (-h) and --version for the programs, the table of their other
// options, and the --player option of the readers. Only the first word
// counts, and only exactly as typed. A word that starts with '-' and names no
// option is refused, unless a directory of that name exists: that stays the
// game directory, so the host's "FARSPAN.EXE <path>" line keeps working for a
// directory named "-x".
#pragma once
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/FileSystem.h"

enum class Program { Farspan, Fsconfig, Fsmessages, Fsstatus };

// The usage text: what the program does, its argument, the files it reads
// and writes.
std::string UsageText(Program program);

// "<program> <version>".
std::string VersionText(Program program);

// The first line of the usage text ("Usage: farspan [GAMEDIR]").
std::string UsageLine(Program program);

// When the first argument is "--help", "-h" or "--version", prints the text on
// out and returns the exit status (0); otherwise prints nothing and returns none.
std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv, std::ostream& out);
std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv);

// Whether word is one of the program's options (--help, -h and --version
// included).
bool IsOption(Program program, const std::string& word);

// A word in the game directory's place that starts with '-', is none of the
// program's options and names no existing directory (looked for from
// currentDirectory as the game directory is, whatever its case): the sentence
// that says so. Empty for every other word.
std::string DashWordError(Program program, const std::string& word, FileSystem& fs,
                          const std::string& currentDirectory);

// A bad argument: "<program>: <error>", the usage line and where the help is,
// on err; returns the status of a bad argument, 2.
int RefuseArgument(Program program, const std::string& error, std::ostream& err = std::cerr);

// The number after --player: empty when it names a player (1 to 11),
// otherwise the sentence that says what is wrong with it.
std::string PlayerNumberError(const std::string& number);

// A program that runs out of memory says so in one line on standard error
// ("farspan: not enough memory") and ends with kStatusOutOfMemory, never on
// the runtime's abort; returns that status.
int ReportOutOfMemory(Program program);
