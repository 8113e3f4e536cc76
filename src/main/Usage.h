// The words of the four programs: each program's table of options, read by
// the one grammar of core/CommandLine.h; --help (-h) and --version, which all
// of them answer wherever they stand; the --player option of the readers. A
// word that starts with '-' and names no option is refused, unless a
// directory of that name exists: that stays a plain word, so the host's
// "FARSPAN.EXE <path>" line keeps working for a directory named "-x".
#pragma once
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "platform/FileSystem.h"

enum class Program { Farspan, Fsconfig, Fsmessages, Fsstatus };

// The usage text: what the program does, its argument, the files it reads
// and writes.
std::string UsageText(Program program);

// "<program> <version>".
std::string VersionText(Program program);

// The first line of the usage text ("Usage: farspan [GAMEDIR]").
std::string UsageLine(Program program);

// Reads the program's words by its table of options (core/CommandLine.h).
// Returns a status when the program ends here: 2 after a fault, said on err
// with the usage line (an unknown option or a value missing anywhere, two
// options that cannot go together, a bad --player number or an empty --svg
// name, a second plain word for fsmessages and fsstatus); otherwise 0 after
// --help, -h or --version, printed on out. Otherwise returns none and words
// holds what was read; nothing has been changed either way.
std::optional<int> ReadProgramWords(Program program, const std::vector<std::string>& arguments,
                                    FileSystem& fs, const std::string& currentDirectory, CommandWords& words,
                                    std::ostream& out = std::cout, std::ostream& err = std::cerr);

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
