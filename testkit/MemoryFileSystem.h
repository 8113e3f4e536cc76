// A file system held in memory for tests and fuzzing: it keeps the files, can
// be full or cap a file's size, kill the program at the n-th change, and lose
// power, keeping of each file's and each directory's changes since its last
// sync a prefix or a seeded random subset, and of a write it does not keep
// some of its sectors. Nothing touches the disk. Its calls
// pass through a FaultyFileSystem of its own, which fails the n-th call of a
// kind as on any other file system.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "testkit/FaultyFileSystem.h"

// Thrown by the change at which a kill was asked for: the program ends there,
// without a destructor or handler of its own getting to write anything more
// (every later call fails until Revive).
struct SimulatedKill {};

// What a whole file system holds, for comparing states: each path with what
// stands there.
struct MemoryEntry {
    EntryKind kind = EntryKind::Missing;
    std::vector<uint8_t> bytes;  // a regular file's contents
    std::string linkTarget;      // a symbolic link's target
    uint32_t mode = 0;

    bool operator==(const MemoryEntry&) const = default;
};
using MemorySnapshot = std::map<std::string, MemoryEntry>;

// Which of the changes since the last sync survive a power loss. A write
// the loss does not keep whole may tear inside: of its sectors (the 512-byte
// blocks of the file it falls in) a prefix, or any subset, reaches the disk.
struct PowerLoss {
    enum class Keep { Prefix, RandomSubset, Mask };
    Keep keep = Keep::Prefix;
    size_t prefix = 0;       // Prefix: this many of each file's and directory's unsynced changes (clamped)
    uint64_t seed = 0;       // RandomSubset: each change kept or lost by this seed;
                             // Mask: change i of each file and directory kept when bit i is set
    size_t tornSectors = 0;  // Prefix: of each file's first write not kept, its first this many sectors
    bool tear = false;  // RandomSubset, Mask: of each write not kept, a subset of its sectors by the seed
};
constexpr int64_t kMemorySector = 512;

class MemoryFileSystem : public FileSystem {
  public:
    explicit MemoryFileSystem(std::string currentDirectory = "/");
    ~MemoryFileSystem() override;
    // Its faults hold on to its storage, which holds on to it: it stays where
    // it was made.
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // Setting up, durable at once and not counted. Parents must exist.
    void AddDirectory(const std::string& path);
    void AddFile(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode = 0644);
    void AddSymbolicLink(const std::string& path, const std::string& target);
    void AddFifo(const std::string& path);
    void SetMode(const std::string& path, uint32_t mode);

    // Reading back (a link is followed for Contents).
    bool Exists(const std::string& path) const;
    std::vector<uint8_t> Contents(const std::string& path) const;
    MemorySnapshot Snapshot() const;

    // Faults on its calls, the same as a FaultyFileSystem's over the storage
    // (see there). Unlink fails a removal (an append-only directory).
    using Operation = FaultyFileSystem::Operation;
    void FailAt(Operation operation, int64_t n, FsError error) {
        faults_.FailAt(operation, n, std::move(error));
    }
    void FailFrom(Operation operation, int64_t n, FsError error) {
        faults_.FailFrom(operation, n, std::move(error));
    }
    FaultyFileSystem& Faults() { return faults_; }
    // Kills the program at the n-th change from now (0: never).
    void KillAtChange(int64_t n);
    // Room on the disk in bytes (-1: unlimited) and the largest file allowed
    // (-1: unlimited); a write or reservation beyond either is disk full (61).
    void SetCapacity(int64_t bytes) { capacity_ = bytes; }
    void SetFileSizeLimit(int64_t bytes) { fileSizeLimit_ = bytes; }
    // Every fault off: the calls', the kill, the capacity and the size limit.
    void ClearFaults();

    // Calls so far. A change is a write, a resize, a creation, a removal, a
    // rename or a sync: the points at which a kill or a power loss can fall.
    int64_t Count(Operation operation) const { return faults_.Count(operation); }
    int64_t Changes() const { return changes_; }
    int64_t Syncs() const { return faults_.Syncs(); }
    bool Killed() const { return dead_; }

    // The program is gone (after a SimulatedKill or between two programs):
    // every handle it had is closed and its locks die with them.
    void Revive();
    // The machine loses power: every file and directory goes back to what its
    // last sync made durable plus the unsynced changes the pattern keeps; then
    // as Revive.
    void LosePower(const PowerLoss& pattern);
    // The largest number of unsynced changes held by one file or directory (the
    // prefixes worth trying).
    size_t MostUnsyncedChanges() const;

    // FileSystem: through the faults to the storage.
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        return faults_.Open(path, mode, file);
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override { return faults_.Inspect(path, info); }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        return faults_.List(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override {
        return faults_.Rename(from, to);
    }
    FsError Unlink(const std::string& path) override { return faults_.Unlink(path); }
    FsError SyncDirectory(const std::string& directory) override { return faults_.SyncDirectory(directory); }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return faults_.ReadLink(path, target);
    }
    bool MayWrite(const std::string& path) override { return faults_.MayWrite(path); }
    std::string CurrentDirectory() override { return currentDirectory_; }
    // Its names are POSIX names on every system.
    std::string RootOf(const std::string& name, size_t& length) const override {
        return PosixRootOf(name, length);
    }

    struct Data;
    struct Node;
    struct Directory;
    class Handle;
    class Storage;

  private:
    friend class Handle;

    // The storage's own calls, without faults.
    FsError OpenStored(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file);
    FsError InspectStored(const std::string& path, EntryInfo& info);
    FsError ListStored(const std::string& directory, std::vector<std::string>& names);
    FsError RenameStored(const std::string& from, const std::string& to);
    FsError UnlinkStored(const std::string& path);
    FsError SyncDirectoryStored(const std::string& directory);
    FsError ReadLinkStored(const std::string& path, std::string& target);
    // Counts a change; throws SimulatedKill at the chosen one. False when the
    // program is already dead.
    bool Change();
    FsError Dead() const;
    FsError Room(const Data& data, int64_t newEnd) const;
    int64_t Used() const;

    Directory* DirectoryOf(const std::string& path, std::string& name) const;
    // Follows symbolic links from path; null when nothing stands at the end.
    std::shared_ptr<Node> Follow(const std::string& path, std::string* finalPath = nullptr) const;

    std::string currentDirectory_;
    std::map<std::string, std::unique_ptr<Directory>> directories_;
    int64_t changes_ = 0;
    int64_t killAt_ = 0;
    int64_t capacity_ = -1;
    int64_t fileSizeLimit_ = -1;
    bool dead_ = false;
    uint64_t generation_ = 1;  // handles of an earlier program are closed
    uint64_t nextHandle_ = 1;
    std::unique_ptr<Storage> storage_;  // the files as a FileSystem, under the faults
    FaultyFileSystem faults_;
};
