#include "config_editor/Saving.h"

namespace {

EditorFileError EditorErrorOf(const StoreFailure& failure) {
    return EditorFileError{failure.fileName, failure.error.dos, failure.error.system};
}

}  // namespace

SaveSession::SaveSession(const GameFiles& files) : files_(files), session_(files_, files_.System()) {
    // A lock file or journal that cannot be looked up stops the save: it
    // might be there under another spelling. So does a game directory that
    // could not be looked up (named by the first file of the save).
    const LockResult locked = session_.Lock();
    switch (locked.outcome) {
        case LockResult::Outcome::HeldByAnother:
            state_ = State::Locked;
            return;
        case LockResult::Outcome::NotLookedUp:
            lookUpError_ = EditorErrorOf(locked.failure);
            return;
        case LockResult::Outcome::NotTaken:
            // Without a lock file (a directory the editor may not write) there
            // is no run to recover either; the save itself meets the error.
            return;
        case LockResult::Outcome::Held:
            break;
    }
    if (const StoreFailure& lookUp = session_.JournalLookUp()) {
        lookUpError_ = EditorErrorOf(lookUp);
        return;
    }
    const RecoveryResult recovered = session_.Recover();
    if (const char* line = recovered.Line()) recoveryLine_ = line;
    if (recovered.Stops()) state_ = State::Stopped;
}

void SaveSession::Save(const std::function<void(const GameFiles&)>& steps) {
    if (lookUpError_) throw *lookUpError_;
    if (const StoreFailure failed = session_.Begin(JournalKind::Save)) throw EditorErrorOf(failed);
    try {
        steps(files_.Through(session_.Files()));
    } catch (...) {
        session_.Abandon();
        throw;
    }
    const CommitResult committed = session_.Commit();
    if (committed.outcome == CommitResult::Outcome::Undone) throw EditorErrorOf(committed.failure);
    if (committed.outcome == CommitResult::Outcome::Interrupted)
        throw SaveNotCompleted{EditorErrorOf(committed.failure)};
    const CloseResult closed = session_.Close();
    if (!closed.ok()) throw SaveJournalNotRemoved{EditorErrorOf(closed.failure)};
}
