// What the next start does with the journal an interrupted run left: a run
// that had not reached its commit point is undone (the files it was about to
// create are removed again), one that had passed it is completed, but only
// when every file is still as that run left it; otherwise nothing is written.
#pragma once
#include <string>

#include "platform/FileSystem.h"

// The journal of a game, in its directory (the lock file is GameLock.h's).
constexpr const char* kJournalFileName = "FARSPAN.JNL";

namespace RecoveryText {
constexpr const char* kUndone = "Recovered an interrupted run: its changes were undone.";
constexpr const char* kCompleted =
    "Recovered an interrupted run: it had completed; this turn is not processed again.";
constexpr const char* kFilesChanged =
    "An interrupted run cannot be recovered: its files have been changed since; nothing was written.";
constexpr const char* kFailed = "An interrupted run could not be recovered: its journal is kept.";
// The same for an interrupted undo (farspan --undo).
constexpr const char* kUndoUndone =
    "Recovered an interrupted undo: nothing was taken back; the last run stands.";
constexpr const char* kUndoCompleted =
    "Recovered an interrupted undo: it had completed; the last run is taken back.";
constexpr const char* kUndoFilesChanged =
    "An interrupted undo cannot be recovered: its files have been changed since; nothing was written.";
constexpr const char* kUndoFailed = "An interrupted undo could not be recovered: its journal is kept.";
constexpr const char* kAwaits = "An interrupted farspan run awaits recovery: run farspan.";
}  // namespace RecoveryText

struct RecoveryResult {
    enum class Outcome {
        Nothing,       // no journal: nothing was interrupted
        Undone,        // the run had not committed: its changes are gone
        Completed,     // the run had committed and is now complete
        FilesChanged,  // the files are not those the run left: nothing written, journal kept
        Failed,        // a file error during recovery: journal kept, nothing more changed
    };
    Outcome outcome = Outcome::Nothing;
    FsError error;         // for Failed
    std::string fileName;  // plain upper-case name of the file concerned
    bool writing = false;
    bool undo = false;  // the journal was an undo's
    int syncs = 0;

    // The line the programs print (none for Nothing).
    const char* Line() const;
};

// Recovers the run whose journal is at journalPath, if there is one. The
// caller holds the game's lock.
RecoveryResult RecoverInterruptedRun(FileSystem& fs, const std::string& journalPath);

// Whether a journal is waiting for recovery, without touching it.
bool InterruptedRunAwaits(FileSystem& fs, const std::string& journalPath);
