// The order of a session's steps lives here alone; the transaction checks its
// own steps (begin, commit, close) besides.
#include "store/Session.h"

#include <utility>

namespace {

const FsError kOutOfOrder{DosError::BadFileMode, "Out of the session's order"};

// The journal's path, or the error of looking it up.
std::string FindJournal(const GameFiles& files, StoreFailure& failure) {
    std::string path;
    if (const FsError e = files.Find(kJournalFileName, path))
        failure = StoreFailure::Opening(e, kJournalFileName);
    return path;
}

}  // namespace

// FindJournal fills journalLookUp_ while journalPath_ is being initialised, so the class must
// declare journalLookUp_ before journalPath_, and journalPath_ before transaction_. A failed
// lookup does not stop construction: it is kept, and LookForJournal, Recover and Begin return it.
Session::Session(const GameFiles& files, FileSystem& through)
    : files_(files), journalPath_(FindJournal(files_, journalLookUp_)), transaction_(through, journalPath_) {}

StoreFailure Session::LookForJournal(bool& found) const {
    found = false;
    if (journalLookUp_) return journalLookUp_;
    EntryInfo journal;
    if (const FsError e = files_.System().Inspect(journalPath_, journal))
        return StoreFailure::Opening(e, kJournalFileName);
    found = journal.kind != EntryKind::Missing;
    return {};
}

// Accepted once, as the first step; a call out of order returns NotTaken and leaves the step as it
// was.
LockResult Session::Lock() {
    if (step_ != SessionStep::Started)
        return {LockResult::Outcome::NotTaken, StoreFailure::Opening(kOutOfOrder, kLockFileName)};
    // A game directory that could not be looked up is met at its first file, the lock.
    std::string lockPath;
    FsError error = files_.DirectoryError();
    if (!error) error = files_.Find(kLockFileName, lockPath);
    if (error) {
        step_ = SessionStep::Ended;
        return {LockResult::Outcome::NotLookedUp, StoreFailure::Opening(error, kLockFileName)};
    }
    if (const FsError e = lock_.Take(files_.System(), lockPath)) {
        // A lock held by another program ends the session. Any other failure leads to WithoutLock,
        // from which Begin is still accepted but Recover is not.
        const bool another = e.dos == DosError::FileAlreadyOpen;
        step_ = another ? SessionStep::Ended : SessionStep::WithoutLock;
        return {another ? LockResult::Outcome::HeldByAnother : LockResult::Outcome::NotTaken,
                StoreFailure::Opening(e, kLockFileName)};
    }
    step_ = SessionStep::Locked;
    return {};
}

RecoveryResult Session::Recover() {
    RecoveryResult result;
    if (step_ != SessionStep::Locked || journalLookUp_) {
        // Nothing is read: a journal that could not be looked up is its error.
        result.outcome = RecoveryResult::Outcome::Failed;
        result.failure =
            journalLookUp_ ? journalLookUp_ : StoreFailure::Reading(kOutOfOrder, kJournalFileName);
        return result;
    }
    result = RecoverInterruptedRun(files_.System(), journalPath_);
    // Undone and Completed let the session go on to Begin, as does Nothing; an outcome that keeps
    // the journal for a later start, such as FilesChanged, ends it.
    step_ = result.Stops() ? SessionStep::Ended : SessionStep::Recovered;
    return result;
}

// Needs a finished recovery or a lock that could not be taken; straight after Lock succeeds it is
// refused, so a waiting journal is dealt with first. On failure the step stays unchanged.
StoreFailure Session::Begin(JournalKind kind) {
    if (journalLookUp_) return journalLookUp_;
    if (step_ != SessionStep::Recovered && step_ != SessionStep::WithoutLock)
        return StoreFailure::Opening(kOutOfOrder, kJournalFileName);
    transaction_.SetKind(kind);
    if (const FsError e = transaction_.Begin()) return StoreFailure::Opening(e, kJournalFileName);
    step_ = SessionStep::Begun;
    return {};
}

CommitResult Session::Commit(std::function<bool()> gate) {
    if (step_ != SessionStep::Begun)
        return {CommitResult::Outcome::Undone, StoreFailure::Writing(kOutOfOrder, kJournalFileName)};
    transaction_.SetCommitGate(std::move(gate));
    CommitResult result = transaction_.Commit();
    // After a failed commit the session is Ended, so Close is refused and returns Kept.
    step_ = result.ok() ? SessionStep::Committed : SessionStep::Ended;
    return result;
}

CloseResult Session::Close() {
    if (step_ != SessionStep::Committed)
        return {CloseResult::Outcome::Kept, StoreFailure::Writing(kOutOfOrder, kJournalFileName)};
    // Set before the transaction closes, so a second Close is refused even when the first one
    // fails.
    step_ = SessionStep::Closed;
    return transaction_.Close();
}

FsError Session::Abandon() {
    const FsError e = transaction_.Abandon();
    // Abandon is accepted at any step. Past the commit point the step is left alone, so a
    // Committed session can still be closed.
    if (!transaction_.PastCommitPoint()) step_ = SessionStep::Ended;
    return e;
}
