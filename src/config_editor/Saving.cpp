#include "config_editor/Saving.h"

namespace {

EditorFileError EditorErrorOf(const StoreFailure& failure) {
    return EditorFileError{failure.fileName, failure.error.dos, failure.error.system};
}

// A save that cannot start: when the game directory is gone, or refuses a
// new file, the error is the directory's rather than its first file's.
EditorFileError StartError(const GameFiles& files, const StoreFailure& failure, bool creating) {
    EditorFileError error = EditorErrorOf(failure);
    EntryInfo info;
    const FsError look = files.System().Inspect(files.Directory(), info);
    const bool gone = !look && info.target != EntryKind::Directory;
    const bool refused = !look && creating && failure.error.dos == DosError::PermissionDenied;
    if (gone || refused) error.directory = files.Directory();
    return error;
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
            lookUpFailure_ = locked.failure;
            return;
        case LockResult::Outcome::NotTaken:
            // Without a lock file (a directory the editor may not write) there
            // is no run to recover either; the save itself meets the error.
            return;
        case LockResult::Outcome::Held:
            break;
    }
    if (const StoreFailure& lookUp = session_.JournalLookUp()) {
        lookUpFailure_ = lookUp;
        return;
    }
    const RecoveryResult recovered = session_.Recover();
    if (const char* line = recovered.Line()) recoveryLine_ = line;
    if (recovered.Stops()) state_ = State::Stopped;
}

void SaveSession::Save(const std::function<void(const GameFiles&)>& steps) {
    if (lookUpFailure_) throw StartError(files_, *lookUpFailure_, false);
    if (const StoreFailure failed = session_.Begin(JournalKind::Save)) throw StartError(files_, failed, true);
    try {
        steps(files_.Through(session_.Files()));
    } catch (...) {
        DropError(session_.Abandon());
        throw;
    }
    const CommitResult committed = session_.Commit();
    if (committed.outcome == CommitResult::Outcome::Undone) throw EditorErrorOf(committed.failure);
    if (committed.outcome == CommitResult::Outcome::Interrupted)
        throw SaveNotCompleted{EditorErrorOf(committed.failure)};
    const CloseResult closed = session_.Close();
    if (!closed.ok()) throw SaveJournalNotRemoved{EditorErrorOf(closed.failure)};
}
