// Faults on the calls of any file system, for tests on a real disk and in
// memory alike: it fails the n-th open, read, write, sync, directory listing,
// status look or removal with any error, once or from then on (a disk that
// stays bad), and forwards every other call, and every call not failed,
// unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

class FaultyFileSystem : public FileSystem {
  public:
    // The kinds of call counted and failed. Write counts writes and resizes;
    // Sync counts a file's and a directory's syncs; Inspect counts status
    // looks, the look of MayWrite included.
    enum class Operation { Open, Read, Write, Sync, List, Inspect, Unlink };

    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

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
    FsError Rename(const std::string& from, const std::string& to) override {
        return inner_.Rename(from, to);
    }
    FsError Unlink(const std::string& path) override;
    FsError SyncDirectory(const std::string& directory) override;
    FsError ReadLink(const std::string& path, std::string& target) override {
        return inner_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
    bool MayWrite(const std::string& path) override;
    char Separator() const override { return inner_.Separator(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return inner_.RootOf(name, length);
    }

  private:
    class Handle;

    // Counts the call and answers the fault set for it (ok when none).
    FsError Tally(Operation operation);

    FileSystem& inner_;
    static constexpr size_t kOperations = 7;
    int64_t counts_[kOperations] = {};
    int64_t failAt_[kOperations] = {};
    bool failOn_[kOperations] = {};  // the fault stays from failAt_ on
    FsError failWith_[kOperations];
};
