// A run's writes as one transaction over another file system: every change is
// kept in memory, where later reads through the transaction see it, and
// reaches the files only at Commit, through a redo journal, so that the files
// hold all of the run or none of it whatever happens and whenever the program
// dies. Files to be created exist only in the transaction until then. Every
// failure the commit can meet (reading the old bytes, the journal, creating
// files, room for growth) comes before its commit point; after it, the files
// are brought to the new state in place, so modes and symbolic links stay.
//
// Syncs per commit: the journal once, each changed file once, the journal's
// directory once; when the commit creates or removes files, the journal and
// the directory once more. Begin syncs the directory once more, so that an
// interruption from the start on is found by the next start.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/Journal.h"

// How a commit ended.
struct CommitResult {
    enum class Outcome {
        Committed,    // every change is in the files
        Undone,       // it stopped before the commit point: no file of the game was changed
        Interrupted,  // it stopped after the commit point: the journal is kept for the next start
    };
    Outcome outcome = Outcome::Committed;
    FsError error;         // what stopped it (none when the gate held it back)
    std::string fileName;  // the plain name of the file concerned, upper case ("SHIP.HST")
    bool writing = false;  // the error came writing (else reading) that file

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
    FsError error;

    bool ok() const { return outcome != Outcome::Kept; }
};

class Transaction : public FileSystem {
  public:
    // journalPath: the journal's native path (FARSPAN.JNL in the game
    // directory); its directory is synced with it, and every file the
    // transaction changes must lie in it. kind: what the journal says wrote it.
    Transaction(FileSystem& base, std::string journalPath, JournalKind kind = JournalKind::Run);
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Creates the empty journal, never through a symbolic link, and makes it
    // durable: from here on the next start finds the run if it is interrupted.
    // A journal it created but could not make durable is removed again.
    FsError Begin();

    // Asked just before the commit point: false holds the commit back and
    // undoes the run (a signal that arrived before the commit point).
    void SetCommitGate(std::function<bool()> gate) { gate_ = std::move(gate); }

    // The journal says the changes are an undo's, for recovery's lines.
    void MarkAsUndo() { kind_ = JournalKind::Undo; }

    // Writes the journal, commits and applies it: every file is complete, and
    // the journal stays until Close, so that a program that dies before it has
    // said so is found completed by the next start, not run again.
    CommitResult Commit();
    // After a commit: removes the journal. A journal that cannot be removed is
    // marked applied, so that the next start removes it without looking at the
    // files (which the host will have changed by then); if that fails too, it
    // stays as committed.
    CloseResult Close();
    // Drops every change and removes the journal: the files are as before.
    FsError Abandon();

    // The native paths of the files written, created or removed so far.
    std::vector<std::string> WrittenPaths() const;

    // Syncs made so far (files and directories), for the benchmark.
    int Syncs() const { return syncs_; }
    // Whether the commit has passed its commit point.
    bool PastCommitPoint() const { return pastCommitPoint_; }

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
    FsError ReadLink(const std::string& path, std::string& target) override;
    std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
    char Separator() const override { return base_.Separator(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return base_.RootOf(name, length);
    }

    struct Overlay;

  private:
    class Handle;
    FsError OpenOverlay(const std::string& path, OpenFor mode, Overlay*& overlay);
    FsError SyncDirectoryCounted(const std::string& directory);
    // Before the commit point: removes what the commit created and the journal.
    void UndoCommit(const std::vector<Overlay*>& created);
    // The commit's steps; created collects the files it creates, for an undo.
    CommitResult CommitSteps(std::vector<Overlay*>& created);

    FileSystem& base_;
    std::string journalPath_;
    std::string journalDirectory_;
    JournalKind kind_;
    std::unique_ptr<FileHandle> journal_;
    std::map<std::string, std::shared_ptr<Overlay>> files_;
    bool createdOrRemoved_ = false;  // the directory is synced before the journal's removal too
    bool pastCommitPoint_ = false;
    int64_t listLength_ = 0;
    std::vector<uint8_t> commitRecord_, appliedRecord_;  // to mark the journal applied
    std::function<bool()> gate_;
    int syncs_ = 0;
    bool begun_ = false;
    bool finished_ = false;
};

// The plain upper-case name of a native path's last component, as the log
// lines name files.
std::string PlainFileName(const std::string& path, char separator);
// The directory part of a native path (a root stays a root: "C:\\", "/").
std::string DirectoryOfPath(const FileSystem& fs, const std::string& path);
