// One file of a game directory on disk, opened once and kept open while
// records are put and got in place, so that writing hundreds of records costs
// one open (opens are slow on some systems). Nothing is buffered: every put
// reaches the system before it returns, so whatever reads the file next (the
// turn run, another handle, a child process) sees it. Failures are thrown as
// a DiskFileError naming the file and the system's reason.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Fields.h"
#include "platform/FileSystem.h"

struct DiskFileError : std::runtime_error {
    DiskFileError(const std::string& what, const FsError& failure)
        : std::runtime_error(what), error(failure) {}
    FsError error;  // the DOS number and the system's words; none for a short read
};

class DiskRecordFile {
  public:
    enum class WhenMissing { Create, Fail };
    // Opens path for reading and writing, creating it when missing (or
    // failing, as asked); a file the system will not open for writing is
    // opened for reading only (a put then fails).
    explicit DiskRecordFile(const std::string& path, WhenMissing missing = WhenMissing::Create);
    ~DiskRecordFile();
    DiskRecordFile(const DiskRecordFile&) = delete;
    DiskRecordFile& operator=(const DiskRecordFile&) = delete;

    const std::string& Path() const { return path_; }
    // False when the system only let the file be opened for reading.
    bool Writable() const { return writable_; }
    // Whether path still names the file this object holds open (false once
    // it was removed or replaced by another file).
    bool StillAtPath() const;

    // Record n (from 1) of a file whose records of type R start after header bytes.
    template <typename R>
    void Put(int64_t header, int n, const R& record) {
        PutAt(header + (n - 1) * static_cast<int64_t>(sizeof(R)), BytesOf(record), sizeof(R));
    }
    // Throws when the file ends before the record does.
    template <typename R>
    R Get(int64_t header, int n) {
        R record{};
        GetAt(header + (n - 1) * static_cast<int64_t>(sizeof(R)), BytesOf(record), sizeof(R));
        return record;
    }

    void PutAt(int64_t offset, const void* data, size_t n);
    // Reads exactly n bytes at offset; throws on a short read.
    void GetAt(int64_t offset, void* data, size_t n);
    // Reads n bytes at offset; those past the end of the file read as zero.
    void GetAtOrZero(int64_t offset, void* data, size_t n);

  private:
    [[noreturn]] void Fail(const std::string& what, const FsError& error) const;
    std::string path_;
    std::unique_ptr<FileHandle> file_;
    EntryInfo opened_;  // the identity of the file at path when it was opened
    bool writable_ = true;
};
