// A run's writes as one transaction over another file system: every change is
// kept in memory, where later reads through the transaction see it, and
// reaches the files only at Commit, through a redo journal, so that the files
// hold all of the run or none of it whatever happens and whenever the program
// dies. Files to be created exist only in the transaction until then; a file
// that exists is brought to the new state in place, so modes and symbolic
// links stay.
//
// What holds, and where it is made to hold:
//  1. Before the commit point no byte of a game file changes: the run's
//     writes are in memory; the commit only writes the journal, creates the
//     files to be created (empty) and reserves room.
//  2. The journal is durable before it can matter: Begin syncs the directory
//     with the empty journal in it; the list is synced before any file is
//     created; the commit record's sync is the commit point.
//  3. Every failure the commit can meet before its commit point (reading the
//     old bytes, writing the journal, creating files, room for growth, a
//     signal at the gate, memory) undoes it: the files created go, the
//     journal goes, the files are as before.
//  4. After the commit point only the disk can stop the commit; the journal
//     then stays, and the next start completes the files from it.
//  5. The journal names only files in its own directory, each by its plain
//     name, so that a copied or moved game recovers where it lies.
//  6. The journal goes only once every file is complete, after the
//     directory's sync when files were created or removed; one that cannot
//     go is marked applied, so that the next start removes it unread.
//  7. The syncs of a commit are fixed: the journal once, each changed file
//     once, the directory once; when files are created or removed, the
//     journal and the directory once more; Begin's directory sync besides.
//  8. One state (TransactionState) for the whole life, the session's lock and
//     recovery included: a step out of its order stops the program
//     (StepOutOfOrder), for it is the program's fault and no file's; the run
//     writes only before the commit, and nothing past the commit point is
//     abandoned (both refused as the file errors they are).
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/ForwardingFileSystem.h"
#include "store/Journal.h"
#include "store/StoreFailure.h"

// Where a session and its transaction stand: one state for one life, as a
// database's pager keeps it. Each arrow names the function that takes it.
//
//   Started --Session::Lock--> Locked --Session::Recover--> Ready --Begin--> Begun
//   Started --Session::Lock (no lock file could be made)--> WithoutLock --Begin--> Begun
//   Started --Session::Lock (another program holds the game, a name not looked up)--> Ended
//   Locked --Session::Recover (the journal kept)--> Ended
//
//   Begun --Commit: WriteList--> Prepared --Commit: PassCommitPoint--> Committed
//   Committed --Commit: ApplyChanges--> Applied --Close--> Closed
//   Begun --Commit (no byte changed)--> Applied
//   Begun, Prepared --Commit (a failure before the commit point, the gate): UndoCommit--> Abandoned
//   Committed --Commit: ApplyChanges (a file could not be completed)--> Committed, interrupted
//   any state before Committed --Abandon--> Abandoned
//
// A transaction made alone (no session) starts at Ready. Begin, Commit, Close
// and the session's Lock and Recover from any other state than their arrows
// start from are a fault of the program: StepOutOfOrder. Reads and writes go
// through the transaction in every state up to Begun (Ended too); from
// Prepared on, and once Abandoned, an open or removal is refused (54), and
// Abandon past the commit point is refused (54) and keeps the journal.
enum class TransactionState {
    Started,      // the journal is looked up; the lock comes next
    Locked,       // the lock is held: recovery comes next
    WithoutLock,  // the lock file could not be created or locked (a directory the program may not
                  // write): there is no run to recover, and the transaction may begin
    Ready,        // nothing awaits recovery: the transaction may begin; writes are kept in memory
    Begun,        // the empty journal is durable: an interruption is found by the next start
    Prepared,     // the journal's list is written, the files to create are created
    Committed,    // the commit record is durable: the commit point is passed (an interrupted
                  // commit stays here, its journal kept for the next start)
    Applied,      // every file holds the run's bytes: the journal's removal is left
    Closed,       // the journal is removed (or marked applied, or kept: see Close)
    Ended,        // nothing begins: another program holds the game, a name could not be looked
                  // up, or recovery kept its journal
    Abandoned,    // undone before its commit point: no game file changed, no journal
};

// The name of a state, for the line of a step out of order.
const char* StateName(TransactionState state);

// A step taken from a state its arrow does not start from: says so on
// standard error, naming the step and the state, and ends the program. The
// journal stands as it stood, so the next start undoes or completes the run.
[[noreturn]] void StepOutOfOrder(const char* step, TransactionState state);

// How a commit ended.
struct CommitResult {
    enum class Outcome {
        Committed,    // every change is in the files
        Undone,       // it stopped before the commit point: no file of the game was changed
        Interrupted,  // it stopped after the commit point: the journal is kept for the next start
    };
    Outcome outcome = Outcome::Committed;
    StoreFailure failure;  // what stopped it (no error when the gate held it back)

    bool ok() const { return outcome == Outcome::Committed; }
};

// How the journal's removal after a commit ended.
struct CloseResult {
    enum class Outcome {
        Removed,        // the journal is gone
        MarkedApplied,  // it could not be removed; it is marked applied, and the next start removes it
        Kept,           // neither: the journal stays as committed (error says why it was not removed)
    };
    Outcome outcome = Outcome::Removed;
    StoreFailure failure;  // why the journal was not removed (writing it)

    bool ok() const { return outcome != Outcome::Kept; }
};

// What a run changed in one file, described once from the bytes before and
// after it: the journal's entry (name, lengths, ranges with their bytes
// before and after, digests of the bytes left alone), and what FARSPAN.LST
// keeps of it.
struct FileChange {
    std::string path;             // native path
    std::string name;             // plain upper-case name, for the lines
    JournalFile entry;            // entry.name: the last component as found on disk
    bool changed = false;         // false: every byte and the length as before
    uint64_t afterDigest = 0;     // word digest of the file as the run leaves it
    uint64_t appendedDigest = 0;  // word digest of its bytes past the old length
    // The bytes replaced below the old length, each run of them inside one
    // block of kChangeBlock, before and after; empty for a file cut short.
    // FARSPAN.LST's record takes them (the journal has its ranges).
    std::vector<JournalRange> replaced;
};
// The blocks a file's old bytes are read in when its change is described.
constexpr int64_t kChangeBlock = 64 * 1024;

class Transaction : public ForwardingFileSystem {
  public:
    // journalPath: the journal's native path (FARSPAN.JNL in the game
    // directory); its directory is synced with it, and every file the
    // transaction changes must lie in it. kind: what the journal says wrote it.
    // Made alone, it starts Ready; a session's starts Started.
    Transaction(FileSystem& base, std::string journalPath, JournalKind kind = JournalKind::Run,
                TransactionState start = TransactionState::Ready);
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Creates the empty journal, never through a symbolic link, and makes it
    // durable: from here on the next start finds the run if it is interrupted.
    // A journal it created but could not make durable is removed again, and
    // the state stays. From Ready or WithoutLock only.
    FsError Begin();

    // Asked just before the commit point: false holds the commit back and
    // undoes the run (a signal that arrived before the commit point).
    void SetCommitGate(std::function<bool()> gate) { gate_ = std::move(gate); }

    // What the journal says wrote the changes (an undo's, a save's), for recovery's lines.
    void SetKind(JournalKind kind) { kind_ = kind; }

    // Writes the journal, commits and applies it: every file is complete, and
    // the journal stays until Close, so that a program that dies before it has
    // said so is found completed by the next start, not run again. From Begun only.
    CommitResult Commit();
    // After a commit: removes the journal. A journal that cannot be removed is
    // marked applied, so that the next start removes it without looking at the
    // files (which the host will have changed by then); if that fails too, it
    // stays as committed. From Applied only.
    CloseResult Close();
    // Drops every change and removes the journal: the files are as before.
    // Past the commit point it is refused (54), the journal kept; once
    // abandoned, it does nothing.
    FsError Abandon();

    // The changes of the files written, created or removed so far (not those
    // created and removed again), in the order of their paths, each described
    // once: a file is described again only when it is written after it. The
    // old bytes are read in blocks of kChangeBlock, once; a read that fails
    // names its file.
    StoreFailure DescribeWritten(std::vector<FileChange*>& changes);

    // Syncs made so far (files and directories), for the benchmark.
    int Syncs() const { return syncs_; }
    TransactionState State() const { return state_; }
    // Whether the commit has passed its commit point.
    bool PastCommitPoint() const {
        return state_ == TransactionState::Committed || state_ == TransactionState::Applied ||
               state_ == TransactionState::Closed;
    }

    // FileSystem. Open, Inspect and List answer as if every change so far
    // were made. An existing file opened to write (Truncate too) must open for reading and writing now, and
    // is changed in place at the commit: Truncate through the transaction replaces the contents of a file
    // where it stands, its link and mode kept. Unlink removes a file at the commit (a file created again
    // after it is the same file, replaced); Rename is refused inside a transaction (54).
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError Inspect(const std::string& path, EntryInfo& info) override;
    FsError List(const std::string& directory, std::vector<std::string>& names) override;
    FsError Rename(const std::string& from, const std::string& to) override;
    FsError Unlink(const std::string& path) override;
    FsError SyncDirectory(const std::string& directory) override;
    // Whether a file may be written is asked of the files as the run leaves
    // them (a file to be created is there); links, the current directory and
    // the names' rules are those below.
    bool MayWrite(const std::string& path) override { return FileSystem::MayWrite(path); }

    struct Overlay;

  private:
    friend class Session;  // takes the steps before the transaction: the lock and the recovery
    // The step named comes from one of the states given, or StepOutOfOrder.
    void Expect(const char* step, std::initializer_list<TransactionState> from) const;
    void Enter(TransactionState to) { state_ = to; }
    class Handle;
    FsError OpenOverlay(const std::string& path, OpenFor mode, Overlay*& overlay);
    FsError SyncDirectoryCounted(const std::string& directory);
    // Before the commit point: removes what the commit created and the journal.
    void UndoCommit(const std::vector<Overlay*>& created);
    // The commit's steps, in order; each but the last returns a result only
    // when it stops the commit. changed: the overlays of the journal's files,
    // in its order; created: those the commit created, for an undo.
    std::optional<CommitResult> DescribeChanges(std::vector<Overlay*>& changed);
    std::optional<CommitResult> WriteList(const std::vector<Overlay*>& changed,
                                          std::vector<Overlay*>& created);
    std::optional<CommitResult> PassCommitPoint(const std::vector<Overlay*>& created);
    CommitResult ApplyChanges(const std::vector<Overlay*>& changed);
    // A commit stopped before its commit point, undone.
    CommitResult Undone(const std::vector<Overlay*>& created, StoreFailure failure);

    std::string journalPath_;
    std::string journalDirectory_;
    JournalKind kind_;
    TransactionState state_;
    std::unique_ptr<FileHandle> journal_;  // from Begin to the journal's removal
    std::map<std::string, std::shared_ptr<Overlay>> files_;
    Journal prepared_;  // what the commit writes: the files, their ranges until applied
    int64_t listLength_ = 0;
    std::vector<uint8_t> commitRecord_, appliedRecord_;  // to mark the journal applied
    std::function<bool()> gate_;
    int syncs_ = 0;
};
