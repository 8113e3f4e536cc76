// Faults on the calls of any file system, for tests on a real disk and in
// memory alike: it fails the n-th open, read, write, sync, directory listing,
// status look or removal with any error, once or from then on (a disk that
// stays bad), and forwards every other call, and every call not failed,
// unchanged: a layer on the store's forwarding base.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/ForwardingFileSystem.h"

class FaultyFileSystem : public ForwardingFileSystem {
  public:
    // The kinds of call counted and failed. Write counts writes and resizes;
    // Sync counts a file's and a directory's syncs; Inspect counts status
    // looks, the look of MayWrite included.
    enum class Operation { Open, Read, Write, Sync, List, Inspect, Unlink };

    explicit FaultyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    // Counts start at 1 from the call after this one; 0 switches the fault
    // off. FailAt fails the n-th call of a kind once; FailFrom fails it and
    // every later call of that kind, until ClearFaults.
    void FailAt(Operation operation, int64_t n, FsError error);
    void FailFrom(Operation operation, int64_t n, FsError error);
    void ClearFaults();

    // Calls of each kind so far, the failed ones included.
    int64_t Count(Operation operation) const { return counts_[static_cast<size_t>(operation)]; }
    int64_t Syncs() const { return Count(Operation::Sync); }

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError Inspect(const std::string& path, EntryInfo& info) override;
    FsError List(const std::string& directory, std::vector<std::string>& names) override;
    FsError Unlink(const std::string& path) override;
    FsError SyncDirectory(const std::string& directory) override;
    bool MayWrite(const std::string& path) override;

  private:
    class Handle;

    // Counts the call and answers the fault set for it (ok when none).
    FsError Tally(Operation operation);

    static constexpr size_t kOperations = 7;
    int64_t counts_[kOperations] = {};
    int64_t failAt_[kOperations] = {};
    bool failOn_[kOperations] = {};  // the fault stays from failAt_ on
    FsError failWith_[kOperations];
};
