// --help and --version for the programs, and the --player option of the readers. Only the first word counts,
// and only exactly as typed: any other first word stays what it always was,
// the game directory, so the host's "FARSPAN.EXE <path>" line keeps working.
#pragma once
#include <optional>
#include <ostream>
#include <string>

enum class Program { Farspan, Fsconfig, Fsmessages, Fsstatus };

// The usage text: what the program does, its argument, the files it reads
// and writes.
std::string UsageText(Program program);

// "<program> <version>".
std::string VersionText(Program program);

// When the first argument is "--help" or "--version", prints the text on out
// and returns the exit status (0); otherwise prints nothing and returns none.
std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv, std::ostream& out);
std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv);

// The number after --player: empty when it names a player (1 to 11),
// otherwise the sentence that says what is wrong with it.
std::string PlayerNumberError(const std::string& number);

// A program that runs out of memory says so in one line on standard error
// ("farspan: not enough memory") and ends with kStatusOutOfMemory, never on
// the runtime's abort; returns that status.
int ReportOutOfMemory(Program program);
