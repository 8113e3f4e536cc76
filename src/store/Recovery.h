// What the next start does with the journal an interrupted run left: a run
// that had not reached its commit point is undone (the files it was about to
// create are removed again), one that had passed it is completed, but only
// when every file is still as that run left it; otherwise nothing is written.
// The journal names its files by plain name in its own directory, so a game
// directory copied or moved with its journal recovers where it lies; a
// journal that names anything else is damaged and nothing is written.
#pragma once
#include <string>
#include <vector>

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
// The same for an interrupted save of fsconfig.
constexpr const char* kSaveUndone = "Recovered an interrupted fsconfig save: its changes were undone.";
constexpr const char* kSaveCompleted = "Recovered an interrupted fsconfig save: it had completed.";
constexpr const char* kSaveFilesChanged =
    "An interrupted fsconfig save cannot be recovered: its files have been changed since; nothing was "
    "written.";
constexpr const char* kSaveFailed =
    "An interrupted fsconfig save could not be recovered: its journal is kept.";
constexpr const char* kSaveDamaged =
    "An interrupted fsconfig save could not be recovered: its journal is damaged.";
constexpr const char* kSaveNotRemoved =
    "The interrupted fsconfig save is complete, but FARSPAN.JNL could not be removed: remove it before the "
    "next host run.";
constexpr const char* kNotLookedAt =
    "FARSPAN.JNL could not be looked at: whether a run was interrupted is not known; nothing was changed.";
// The journal is a symbolic link, a directory or a device: no journal a
// program writes, and never read or written through.
constexpr const char* kNotAFile =
    "FARSPAN.JNL is a symbolic link or not a regular file, no journal farspan or fsconfig writes: nothing "
    "was written. Move it away, then run farspan again.";
// The journal in two spellings: which one an interrupted run wrote is not known.
constexpr const char* kTwoJournals =
    "FARSPAN.JNL is there in more than one spelling: nothing was written. Move away the one no run wrote, "
    "then run farspan again.";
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
        NotAFile,      // the journal is a symbolic link or no regular file: nothing read or written
        TwoJournals,   // the journal is there in two spellings (spellings): nothing read or written
    };
    Outcome outcome = Outcome::Nothing;
    JournalKind kind = JournalKind::Run;  // a save's and an undo's journals have lines of their own
    StoreFailure failure;                 // for Failed, NotRemoved and NotLookedAt
    std::string changedFile;              // plain upper-case name of the file found neither as before
                                          // nor on its way (FilesChanged; Damaged when a file decided it)
    std::vector<std::string> spellings;   // TwoJournals: the native paths of the journals
    int syncs = 0;

    // The line the programs print (none for Nothing).
    const char* Line() const;
    // Whether the program must stop here, the journal (if any) kept (status 5).
    bool Stops() const {
        return outcome == Outcome::FilesChanged || outcome == Outcome::Damaged ||
               outcome == Outcome::Failed || outcome == Outcome::NotRemoved ||
               outcome == Outcome::NotLookedAt || outcome == Outcome::NotAFile ||
               outcome == Outcome::TwoJournals;
    }
    // Whether a farspan run was completed: this turn is then not processed
    // again. A completed save or undo leaves the turn to be processed.
    bool CompletedTheTurn() const { return outcome == Outcome::Completed && kind == JournalKind::Run; }
    // Whether a file error decided it (failure says which).
    bool FileFailed() const {
        return outcome == Outcome::Failed || outcome == Outcome::NotRemoved ||
               outcome == Outcome::NotLookedAt || outcome == Outcome::NotAFile;
    }
};

// The error of one of the add-on's own files found as a link, a directory or
// anything but a regular file (75, with the kind in words).
FsError NotAFileError(EntryKind kind);

// Recovers the run whose journal is at journalPath, if there is one. The
// caller holds the game's lock. Its memory is a few blocks and what the
// journal's list says of each file (its name, lengths and digests, never the
// bytes of its ranges), with one listing of the game directory when the
// journal creates a file: it grows with the count of files, never with their
// lengths or their ranges'. An allocation failure is a failure of the
// journal's reading (7).
RecoveryResult RecoverInterruptedRun(FileSystem& fs, const std::string& journalPath);

// Whether a journal is waiting for recovery, without touching it (an applied
// journal is not), or the error of its status look (whether one waits is
// then not known).
FsError InterruptedRunAwaits(FileSystem& fs, const std::string& journalPath, bool& awaits);
