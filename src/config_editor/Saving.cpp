#include "config_editor/Saving.h"

#include "store/Recovery.h"
#include "store/Transaction.h"

SaveSession::SaveSession(const GameFiles& files) : files_(files) {
    FileSystem& fs = files.System();
    // A lock file or journal that cannot be looked up stops the save: it
    // might be there under another spelling. So does a game directory that
    // could not be looked up (named by the first file of the save).
    if (const FsError& e = files.DirectoryError()) {
        lookUpError_ = EditorFileError{kLockFileName, e.dos, e.system};
        return;
    }
    std::string lockPath, journalPath;
    if (const FsError e = files.Find(kLockFileName, lockPath)) {
        lookUpError_ = EditorFileError{kLockFileName, e.dos, e.system};
        return;
    }
    if (const FsError e = files.Find(kJournalFileName, journalPath)) {
        lookUpError_ = EditorFileError{kJournalFileName, e.dos, e.system};
        return;
    }
    const FsError locked = lock_.Take(fs, lockPath);
    if (locked.dos == DosError::FileAlreadyOpen) {
        state_ = State::Locked;
        return;
    }
    // Without a lock file (a directory the editor may not write) there is no
    // run to recover either; the save itself meets the error.
    if (locked) return;
    const RecoveryResult recovered = RecoverInterruptedRun(fs, journalPath);
    if (const char* line = recovered.Line()) recoveryLine_ = line;
    if (recovered.Stops()) state_ = State::Stopped;
}

void SaveSession::Save(const std::function<void(const GameFiles&)>& steps) {
    if (lookUpError_) throw *lookUpError_;
    std::string journalPath;
    if (const FsError e = files_.Find(kJournalFileName, journalPath))
        throw EditorFileError{kJournalFileName, e.dos, e.system};
    Transaction transaction(files_.System(), journalPath, JournalKind::Save);
    if (FsError e = transaction.Begin()) throw EditorFileError{kJournalFileName, e.dos, e.system};
    try {
        const GameFiles through = files_.Through(transaction);
        steps(through);
    } catch (...) {
        transaction.Abandon();
        throw;
    }
    const CommitResult committed = transaction.Commit();
    const StoreFailure& failed = committed.failure;
    if (committed.outcome == CommitResult::Outcome::Undone)
        throw EditorFileError{failed.fileName, failed.error.dos, failed.error.system};
    if (committed.outcome == CommitResult::Outcome::Interrupted)
        throw SaveNotCompleted{{failed.fileName, failed.error.dos, failed.error.system}};
    const CloseResult closed = transaction.Close();
    if (!closed.ok())
        throw SaveJournalNotRemoved{
            {kJournalFileName, closed.failure.error.dos, closed.failure.error.system}};
}
