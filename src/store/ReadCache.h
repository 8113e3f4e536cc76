// The run's files read once: a file system over another that reads a file
// asked to be read whole (up to its limit) in one transfer and answers every
// later read of it from memory, keeping that copy in step with each write and
// length change made through it. A file never asked (the message files), or
// one past the limit, is read where it stands at each read.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/ForwardingFileSystem.h"

class ReadCache : public ForwardingFileSystem {
  public:
    // Files up to this many bytes are read whole.
    static constexpr int64_t kWholeFileLimit = 16 * 1024 * 1024;

    explicit ReadCache(FileSystem& base, int64_t limit = kWholeFileLimit)
        : ForwardingFileSystem(base), limit_(limit) {}

    // FileSystem. Handles of one path share one copy; opening a file to cut
    // it, renaming or removing it drops the copy.
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError Rename(const std::string& from, const std::string& to) override;
    FsError Unlink(const std::string& path) override;

#ifdef FARSPAN_COUNT_TRANSFERS
    // Reads and writes that reached the files below, in every cache of the
    // process so far (for the benchmark).
    static int64_t Transfers();
#endif

    struct Copy;

  private:
    class Handle;
    void Drop(const std::string& path);

    int64_t limit_;
    std::map<std::string, std::shared_ptr<Copy>> copies_;
};
