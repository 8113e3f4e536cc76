// One program's work on a game, in the order farspan's turn, its undo and
// fsconfig's saves all keep: the journal looked up, the lock looked up and
// taken, an interrupted run recovered, then one transaction begun, committed
// and closed. The session and its transaction share one state
// (TransactionState, whose diagram names the function of each step); a step
// out of its order, or after one that stopped the session, is the program's
// fault and stops it (StepOutOfOrder). The results are the store's: each
// program tells them in its own words.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "store/GameLock.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "store/StoreFailure.h"
#include "store/Transaction.h"

// How the lock was taken.
struct LockResult {
    enum class Outcome {
        Held,           // the lock is the session's
        HeldByAnother,  // another farspan or fsconfig works on the game (55)
        NotLookedUp,    // the game directory or the lock file could not be looked up
        NotTaken,       // the lock file could not be created or locked
    };
    Outcome outcome = Outcome::Held;
    StoreFailure failure;  // all but Held: opening FARSPAN.LCK (or the file notAFile names)
    // NotLookedUp: FARSPAN.LCK or FARSPAN.LST (failure.fileName) is a symbolic
    // link or not a regular file; the add-on never writes its own files
    // through one, so the program stops until it is moved away.
    bool notAFile = false;

    bool Held() const { return outcome == Outcome::Held; }
};

// The stop's remedy when one of the add-on's own files is a link or no file.
std::string NotAFileRemedy(const std::string& name);

class Session {
  public:
    // files: the game directory on the machine's file system, where the lock
    // and the journal lie; through: what the transaction reads and writes
    // through (that file system, or a read cache over it). Looks the journal up.
    Session(const GameFiles& files, FileSystem& through);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Where the session stands: its transaction's state.
    TransactionState State() const { return transaction_.State(); }

    // The journal's look-up (opening FARSPAN.JNL); after an error there is
    // nothing to recover and nothing begins.
    const StoreFailure& JournalLookUp() const { return journalLookUp_; }
    // Whether a journal lies in the game directory, left by an interrupted
    // run, without reading it; a look-up that fails is opening FARSPAN.JNL.
    StoreResult<bool> LookForJournal() const;

    // Looks the lock file up and takes the lock; first of the steps (from
    // Started). A lock file or FARSPAN.LST that is a link or no regular file
    // is not looked through: NotLookedUp, notAFile.
    LockResult Lock();
    // Recovers an interrupted run under the lock (from Locked). A result that
    // Stops() ends the session with the journal kept. When the journal could
    // not be looked up, it is that error (Failed), nothing read.
    RecoveryResult Recover();
    // Begins the transaction, its journal of the given kind: after recovery,
    // or without a lock when none could be made. A journal that could not be
    // looked up is its error, in whatever state.
    StoreFailure Begin(JournalKind kind);

    // The game's files as the session writes them: through the transaction
    // once it has begun (reads before it see the files as they are).
    FileSystem& Files() { return transaction_; }
    // The changes of the files the transaction has written, created or
    // removed so far, each described once (Transaction::DescribeWritten).
    StoreFailure DescribeWritten(std::vector<FileChange*>& changes) {
        return transaction_.DescribeWritten(changes);
    }

    // Commits the transaction; gate, when given, is asked just before the
    // commit point, and false holds the commit back and undoes it. Undone or
    // interrupted, the session ends.
    CommitResult Commit(std::function<bool()> gate = nullptr);
    // Removes the journal after a commit that completed.
    CloseResult Close();
    // Drops every change before the commit point and removes the journal;
    // the session ends. Past the commit point it is refused (54): the journal
    // is the run's, and the next start completes it.
    FsError Abandon();
    // Whether the commit has passed its commit point.
    bool PastCommitPoint() const { return transaction_.PastCommitPoint(); }

    // Lets another program have the game.
    void Release() { lock_.Release(); }

  private:
    const GameFiles files_;
    StoreFailure journalLookUp_;                 // before the path, which is found with it
    std::vector<std::string> journalSpellings_;  // the same; two or more: recovery stops naming them
    std::string journalPath_;
    GameLock lock_;
    Transaction transaction_;  // its state is the session's
};
