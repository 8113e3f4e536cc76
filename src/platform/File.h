// The DOS error table over the system's own error codes, and a plain binary
// file by native path for tools and tests. Every transfer is one positioned
// call of the file system: no buffering, no read-ahead, no cache, so a record
// written is what the next read sees. Failures come back as the DOS error
// numbers the logs print, never as exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/DosError.h"
#include "platform/FileSystem.h"

// Maps an errno value to the DOS error number of the file error table.
int DosErrorFromErrno(int err);

// The system's own text for a DOS error number (for message boxes).
std::string DosErrorText(int dosError);

enum class OpenMode {
    ReadWriteCreate,  // read-write, created when missing; falls back to write-only, then read-only
    ReadOnly,         // read-only, the file must exist
    CreateTruncate,   // created or truncated (text output); never through a symbolic link
};

// A file opened by native path on the machine's own file system, for the
// tools and tests that have no GameFiles.
class BinaryFile {
  public:
    // Opens the file named path; returns 0 or a DOS error number.
    // An open that fails leaves the object as it was.
    int Open(const std::string& path, OpenMode mode);
    void Close() { file_.reset(); }
    bool IsOpen() const { return file_ != nullptr; }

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
    FileHandle* Handle() const { return file_.get(); }

  private:
    std::unique_ptr<FileHandle> file_;
};

// Deletes a file; returns 0 or a DOS error number (a missing file is error 53).
int DeleteFileAt(const std::string& path);
