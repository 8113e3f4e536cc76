// The driver of one run: game directory from the command line, the log, the
// banner and start lines, the configuration, the opens in their fixed order,
// then the phases of the table the program supplies, each announced by its
// progress line, and the closing lines.
#pragma once
#include <string>
#include <vector>

#include "core/ExitStatus.h"
#include "turn/Run.h"

struct Phase {
    const char* progress;
    void (*apply)(Run&);
    // Null: the phase always runs. Otherwise tested once, just before the phase.
    bool (*condition)(const Run&) = nullptr;
};

// The reasons of the abort blocks after an error: before the commit point,
// and after it.
constexpr const char* kNothingChanged = "No file of the game was changed.";
constexpr const char* kCompletedNextStart =
    "The turn is recorded but not all of it reached the files; the next run completes it.";
// The line before the abort block of a run that ran out of memory.
constexpr const char* kOutOfMemoryLine = "Farspan stopped: not enough memory.";

// Processes one turn of the game in gameArgument (the program's first
// argument as typed; empty: the current directory); returns the exit status.
// A game directory or a file of the run that stands for several entries on
// disk stops the run before anything is changed.
int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases);

constexpr const char* kVersion = "2.00";
