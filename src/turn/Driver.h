// The driver of one run: game directory from the command line, the log, the
// banner and start lines, the configuration, the opens in their fixed order,
// then the phases of the table the program supplies, each announced by its
// progress line, and the closing lines.
#pragma once
#include <functional>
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

// What the program was asked to do with the game.
enum class TurnMode {
    Process,  // the turn, unless the last run left the host's files as they are
    Again,    // the turn, even so (--again)
    Undo,     // take back the last run (--undo)
};

// The texts of the guard and of the undo; the date and time of the run go
// between the parts.
namespace LastRunText {
constexpr const char* kProcessedAlready = "This turn was processed already (";
constexpr const char* kProcessedAlreadyEnd =
    "): nothing was changed. farspan --again processes it once more.";
constexpr const char* kTookBack = "Took back the run of ";
constexpr const char* kTookBackEnd = ": the game's files are as they were before it.";
constexpr const char* kCannotTakeBack = "The last run cannot be taken back: ";
constexpr const char* kCannotTakeBackEnd = " has changed since it. Nothing was changed.";
constexpr const char* kNoRun = "There is no run to take back.";
constexpr const char* kUndoCompletedNextStart =
    "The undo is recorded but not all of it reached the files; the next run completes it.";
}  // namespace LastRunText

// Processes one turn of the game in gameArgument (the program's first
// argument as typed; empty: the current directory); returns the exit status.
// A game directory or a file of the run that stands for several entries on
// disk stops the run before anything is changed.
int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases,
                TurnMode mode = TurnMode::Process);

// The run's check of a message file at its opening, before it changes
// anything: one that is there must open for reading and writing (open opens
// it so); a missing one is created with the first message. The error of a
// look-up or an open that fails, which stops the run as an open that fails:
// a look-up never reads as a missing file.
FsError CheckMessageFile(const GameFiles& files, const RunFile& file, const std::function<FsError()>& open);

constexpr const char* kVersion = "2.00";
