// Binary files opened by DOS-style name, read and written at byte offsets with
// one pread/pwrite per transfer: no stdio buffering, no read-ahead, no cache,
// so a record written is what the next read sees. Failures come back as the
// DOS error numbers the logs print, never as exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DosError.h"

// Maps an errno value to the DOS error number of the file error table.
int DosErrorFromErrno(int err);

// The system's own text for a DOS error number (for message boxes).
std::string DosErrorText(int dosError);

enum class OpenMode {
    ReadWriteCreate,  // read-write, created when missing; falls back to write-only, then read-only
    ReadOnly,         // read-only, the file must exist
    CreateTruncate,   // write-only, created or truncated (text output such as the log)
};

class BinaryFile {
  public:
    BinaryFile() = default;
    ~BinaryFile() { Close(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    BinaryFile& operator=(BinaryFile&& other) noexcept;

    // Opens the file named posixPath; returns 0 or a DOS error number.
    // An open that fails leaves the object as it was.
    int Open(const std::string& posixPath, OpenMode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads exactly n bytes at offset. Bytes past the end of the file read as
    // zero and the read succeeds. Returns 0 or a DOS error number.
    int ReadAt(int64_t offset, void* buffer, size_t n) const;
    // Writes exactly n bytes at offset, extending the file when needed. A write
    // the system completes only in part is "disk full" (61).
    int WriteAt(int64_t offset, const void* buffer, size_t n) const;
    // Length in bytes, or -1 on error.
    int64_t Length() const;
    // Truncates or extends the file to length bytes. Returns 0 or a DOS error number.
    int Resize(int64_t length) const;

  private:
    int fd_ = -1;
};

// Deletes a file; returns 0 or a DOS error number (a missing file is error 53).
int DeleteFileAt(const std::string& posixPath);
