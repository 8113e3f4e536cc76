#include "config_editor/Saving.h"

#include "store/Recovery.h"
#include "store/Transaction.h"

SaveSession::SaveSession(const GameFiles& files) : files_(files) {
    FileSystem& fs = files.System();
    const FsError locked = lock_.Take(fs, files.PathOf(kLockFileName));
    if (locked.dos == DosError::FileAlreadyOpen) {
        state_ = State::Locked;
        return;
    }
    // Without a lock file (a directory the editor may not write) there is no
    // run to recover either; the save itself meets the error.
    if (locked) return;
    const RecoveryResult recovered = RecoverInterruptedRun(fs, files.PathOf(kJournalFileName));
    if (const char* line = recovered.Line()) recoveryLine_ = line;
    if (recovered.Stops()) state_ = State::Stopped;
}

void SaveSession::Save(const std::function<void(const GameFiles&)>& steps) {
    Transaction transaction(files_.System(), files_.PathOf(kJournalFileName), JournalKind::Save);
    if (FsError e = transaction.Begin()) throw EditorFileError{kJournalFileName, e.dos, e.system};
    try {
        const GameFiles through(transaction, files_.CurrentDirectory(), files_.Typed(), files_.GamePath());
        steps(through);
    } catch (...) {
        transaction.Abandon();
        throw;
    }
    const CommitResult committed = transaction.Commit();
    if (committed.outcome == CommitResult::Outcome::Undone)
        throw EditorFileError{committed.fileName, committed.error.dos, committed.error.system};
    if (committed.outcome == CommitResult::Outcome::Interrupted)
        throw SaveNotCompleted{{committed.fileName, committed.error.dos, committed.error.system}};
    const CloseResult closed = transaction.Close();
    if (!closed.ok()) throw SaveJournalNotRemoved{{kJournalFileName, closed.error.dos, closed.error.system}};
}
