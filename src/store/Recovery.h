// What the next start does with the journal an interrupted run left: a run
// that had not reached its commit point is undone (the files it was about to
// create are removed again), one that had passed it is completed, but only
// when every file is still as that run left it; otherwise nothing is written.
// The journal names its files by plain name in its own directory, so a game
// directory copied or moved with its journal recovers where it lies; a
// journal that names anything else is damaged and nothing is written.
#pragma once
#include <string>

#include "platform/FileSystem.h"
#include "store/Journal.h"
#include "store/StoreFailure.h"

// The journal of a game, in its directory (the lock file is GameLock.h's).
constexpr const char* kJournalFileName = "FARSPAN.JNL";

namespace RecoveryText {
constexpr const char* kUndone = "Recovered an interrupted run: its changes were undone.";
constexpr const char* kCompleted =
    "Recovered an interrupted run: it had completed; this turn is not processed again.";
constexpr const char* kFilesChanged =
    "An interrupted run cannot be recovered: its files have been changed since; nothing was written.";
constexpr const char* kFailed = "An interrupted run could not be recovered: its journal is kept.";
constexpr const char* kDamaged = "An interrupted run could not be recovered: its journal is damaged.";
constexpr const char* kNotRemoved =
    "The turn is complete, but FARSPAN.JNL could not be removed: remove it before the next host run.";
// The same for an interrupted undo (farspan --undo).
constexpr const char* kUndoUndone =
    "Recovered an interrupted undo: nothing was taken back; the last run stands.";
constexpr const char* kUndoCompleted =
    "Recovered an interrupted undo: it had completed; the last run is taken back.";
constexpr const char* kUndoFilesChanged =
    "An interrupted undo cannot be recovered: its files have been changed since; nothing was written.";
constexpr const char* kUndoFailed = "An interrupted undo could not be recovered: its journal is kept.";
constexpr const char* kUndoDamaged = "An interrupted undo could not be recovered: its journal is damaged.";
constexpr const char* kUndoNotRemoved =
    "The undo is complete, but FARSPAN.JNL could not be removed: remove it before the next host run.";
// The journal's own status look failed: there may or may not be one (a run or an undo).
constexpr const char* kNotLookedAt =
    "FARSPAN.JNL could not be looked at: whether a run was interrupted is not known; nothing was changed.";
constexpr const char* kAwaits = "An interrupted farspan run awaits recovery: run farspan.";
}  // namespace RecoveryText

struct RecoveryResult {
    enum class Outcome {
        Nothing,       // no journal (or an applied one, now removed): nothing was interrupted
        Undone,        // the run had not committed: its changes are gone
        Completed,     // the run had committed and is now complete
        FilesChanged,  // the files are not those the run left: nothing written, journal kept
        Damaged,       // the journal holds what no run writes: nothing written, journal kept
        Failed,        // a file error during recovery: journal kept, nothing more changed
        NotRemoved,    // completed, but the journal could neither be removed nor marked applied
        NotLookedAt,   // the journal could not be looked at: whether one waits is not known; nothing written
    };
    Outcome outcome = Outcome::Nothing;
    JournalKind kind = JournalKind::Run;  // an undo's journal has lines of its own
    StoreFailure failure;                 // for Failed, NotRemoved and NotLookedAt
    std::string changedFile;              // plain upper-case name of the file found neither as before
                                          // nor on its way (FilesChanged; Damaged when a file decided it)
    int syncs = 0;

    // The line the programs print (none for Nothing).
    const char* Line() const;
    // Whether the program must stop here, the journal (if any) kept (status 5).
    bool Stops() const {
        return outcome == Outcome::FilesChanged || outcome == Outcome::Damaged ||
               outcome == Outcome::Failed || outcome == Outcome::NotRemoved ||
               outcome == Outcome::NotLookedAt;
    }
    // Whether a file error decided it (failure says which).
    bool FileFailed() const {
        return outcome == Outcome::Failed || outcome == Outcome::NotRemoved ||
               outcome == Outcome::NotLookedAt;
    }
};

// Recovers the run whose journal is at journalPath, if there is one. The
// caller holds the game's lock. Its memory is a few blocks, whatever the
// journal's length and the files' lengths; an allocation failure is a
// failure of the journal's reading (7).
RecoveryResult RecoverInterruptedRun(FileSystem& fs, const std::string& journalPath);

// Whether a journal is waiting for recovery, without touching it (an applied
// journal is not), or the error of its status look (whether one waits is
// then not known).
FsError InterruptedRunAwaits(FileSystem& fs, const std::string& journalPath, bool& awaits);

// Marks a journal that could not be removed applied, so that the next start
// removes it without looking at the files: the commit and applied records
// written after the list, the journal synced.
FsError MarkJournalApplied(FileHandle& journal, int64_t listLength, const std::vector<uint8_t>& commitRecord,
                           const std::vector<uint8_t>& appliedRecord);
