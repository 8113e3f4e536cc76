// The session's steps before its transaction (the lock, the recovery), taken
// in the transaction's one state; its own steps are the transaction's.
#include "store/Session.h"

#include <utility>

#include "store/LastRunFile.h"

namespace {

// The journal's path, or the error of looking it up; spellings: the paths of
// the journals when there are two or more spellings of it.
std::string FindJournal(const GameFiles& files, StoreFailure& failure, std::vector<std::string>& spellings) {
    std::string path;
    if (const FsError e = files.Find(kJournalFileName, path)) {
        failure = StoreFailure::Opening(e, kJournalFileName);
        return path;
    }
    const GameFiles::ClashCheck twice = files.FileClash({{kJournalFileName, Where::GameDirectory}});
    if (twice.error) failure = StoreFailure::Opening(twice.error, kJournalFileName);
    if (twice.clash) spellings = twice.clash->paths;
    return path;
}

// A file of the add-on's own that is there as a symbolic link (dangling or
// not) or as anything but a regular file: its error, or none.
// A look that fails is its error, notAFile false.
FsError NotAFile(const GameFiles& files, const std::string& path, bool& notAFile) {
    notAFile = false;
    EntryInfo info;
    if (const FsError e = files.System().Inspect(path, info)) return e;
    if (info.kind == EntryKind::Missing || info.kind == EntryKind::Regular) return FsOk();
    notAFile = true;
    return NotAFileError(info.kind);
}

}  // namespace

std::string NotAFileRemedy(const std::string& name) {
    return name + " is a symbolic link or not a regular file, and farspan never writes its own files " +
           "through one: move it away, then run farspan again.";
}

Session::Session(const GameFiles& files, FileSystem& through)
    : files_(files),
      journalPath_(FindJournal(files_, journalLookUp_, journalSpellings_)),
      transaction_(through, journalPath_, JournalKind::Run, TransactionState::Started) {}

StoreResult<bool> Session::LookForJournal() const {
    if (journalLookUp_) return journalLookUp_;
    EntryInfo journal;
    if (const FsError e = files_.System().Inspect(journalPath_, journal))
        return StoreFailure::Opening(e, kJournalFileName);
    return journal.kind != EntryKind::Missing || !journalSpellings_.empty();
}

LockResult Session::Lock() {
    transaction_.Expect("Lock", {TransactionState::Started});
    // A game directory that could not be looked up is met at its first file, the lock.
    std::string lockPath;
    FsError error = files_.DirectoryError();
    if (!error) error = files_.Find(kLockFileName, lockPath);
    if (error) {
        transaction_.Enter(TransactionState::Ended);
        return {LockResult::Outcome::NotLookedUp, StoreFailure::Opening(error, kLockFileName)};
    }
    std::string lastRunPath;
    if (const FsError e = files_.Find(kLastRunFileName, lastRunPath)) {
        transaction_.Enter(TransactionState::Ended);
        return {LockResult::Outcome::NotLookedUp, StoreFailure::Opening(e, kLastRunFileName)};
    }
    for (const auto& [name, path] :
         {std::pair<const char*, const std::string&>{kLockFileName, lockPath},
          std::pair<const char*, const std::string&>{kLastRunFileName, lastRunPath}}) {
        bool notAFile = false;
        if (const FsError e = NotAFile(files_, path, notAFile)) {
            transaction_.Enter(TransactionState::Ended);
            return {LockResult::Outcome::NotLookedUp, StoreFailure::Opening(e, name), notAFile};
        }
    }
    if (const FsError e = lock_.Take(files_.System(), lockPath)) {
        const bool another = e.dos == DosError::FileAlreadyOpen;
        transaction_.Enter(another ? TransactionState::Ended : TransactionState::WithoutLock);
        return {another ? LockResult::Outcome::HeldByAnother : LockResult::Outcome::NotTaken,
                StoreFailure::Opening(e, kLockFileName)};
    }
    transaction_.Enter(TransactionState::Locked);
    return {};
}

RecoveryResult Session::Recover() {
    RecoveryResult result;
    if (journalLookUp_) {
        // Nothing is read: a journal that could not be looked up is its error.
        result.outcome = RecoveryResult::Outcome::Failed;
        result.failure = journalLookUp_;
        return result;
    }
    transaction_.Expect("Recover", {TransactionState::Locked});
    // Two spellings of the journal: which one a run wrote is not known, and
    // neither is read.
    if (!journalSpellings_.empty()) {
        result.outcome = RecoveryResult::Outcome::TwoJournals;
        result.spellings = journalSpellings_;
    } else {
        result = RecoverInterruptedRun(files_.System(), journalPath_);
    }
    transaction_.Enter(result.Stops() ? TransactionState::Ended : TransactionState::Ready);
    return result;
}

StoreFailure Session::Begin(JournalKind kind) {
    if (journalLookUp_) return journalLookUp_;
    transaction_.SetKind(kind);
    if (const FsError e = transaction_.Begin()) return StoreFailure::Opening(e, kJournalFileName);
    return {};
}

CommitResult Session::Commit(std::function<bool()> gate) {
    transaction_.SetCommitGate(std::move(gate));
    return transaction_.Commit();
}

CloseResult Session::Close() {
    return transaction_.Close();
}

FsError Session::Abandon() {
    return transaction_.Abandon();
}
