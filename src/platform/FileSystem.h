// The one door to the operating system's files: every open, transfer, sync,
// rename, unlink, listing and lock of the programs goes through a FileSystem.
// Paths here are native paths, already resolved from DOS-style names (see
// GameFiles). Failures come back as the DOS error number the logs print plus
// the system's own words for message boxes, never as exceptions.
//
// Implementations: POSIX (the real programs on Linux), Win32 (the Windows
// programs), and the tests' own: faults on the n-th call of a kind over any
// file system, and one in memory that can kill at any change and simulate a
// power loss. A transaction over a run's writes is a FileSystem too, wrapping
// another one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DosError.h"

// Who answered a failed call: the operating system, or a layer of the
// program that refused it before any call reached the system (a record number
// below 1, a file not open).
enum class FsErrorKind { System, Refusal };

// A DOS error number with the system's own text ("Permission denied"). It
// must be looked at: a call whose error is dropped says so with DropError.
struct [[nodiscard]] FsError {
    int dos = DosError::None;
    std::string system;
    FsErrorKind kind = FsErrorKind::System;

    bool ok() const { return dos == DosError::None; }
    explicit operator bool() const { return !ok(); }  // true when it failed
};

inline FsError FsOk() {
    return {};
}

// An error dropped on purpose: a best-effort call whose failure changes
// nothing the caller does or reports (a clean-up on a path that fails
// already, a look whose failure reads as "missing"). Every deliberate drop is
// written through this one name, so that a search finds them all.
inline void DropError(const FsError&) {}

enum class OpenFor {
    Read,       // read-only; the file must exist
    ReadWrite,  // read and write; the file must exist (no read-only retry)
    Create,     // read and write, created when missing; never through a symbolic link
    Truncate,   // read and write, created or cut to nothing; never through a symbolic link
};

// A file that must exist and does not is FileNotFound (53) when its directory
// exists, PathNotFound (76) when that is missing too. An existing file is
// opened where it stands, through a symbolic link too; a file is created only
// as a new entry, never at the end of a symbolic link, and Truncate refuses a
// symbolic link in the file's place (75).

// Every open is non-blocking and then checked: only a regular file is
// accepted. A FIFO, device or directory in a file's place is refused at once
// with PathFileAccess (75), never waited on.

enum class EntryKind { Missing, Regular, Directory, SymbolicLink, Other };

struct EntryInfo {
    EntryKind kind = EntryKind::Missing;
    EntryKind target = EntryKind::Missing;  // what a symbolic link leads to (kind itself otherwise)
    int64_t size = 0;                       // of the target for a link
    uint32_t mode = 0;                      // permission bits (POSIX) of the target
    uint64_t device = 0, inode = 0;         // identity of the target, where the system has one
};

enum class LockState { Free, Held };

class FileHandle {
  public:
    virtual ~FileHandle() = default;

    // Reads exactly n bytes at offset. Bytes past the end of the file read as
    // zero and the read succeeds.
    virtual FsError ReadAt(int64_t offset, void* buffer, size_t n) = 0;
    // Writes exactly n bytes at offset, extending the file when needed. A write
    // the system completes only in part is "disk full" (61).
    virtual FsError WriteAt(int64_t offset, const void* buffer, size_t n) = 0;
    virtual FsError Size(int64_t& size) = 0;
    // Cuts or extends the file to length bytes.
    virtual FsError Resize(int64_t length) = 0;
    // Reserves room for bytes [offset, offset + length) without changing the
    // file's length, so that later writes there cannot meet a full disk. A
    // system that cannot reserve answers ok and the write may still fail.
    virtual FsError Reserve(int64_t offset, int64_t length) = 0;
    // Makes the file's data and length durable.
    virtual FsError Sync() = 0;
    // Starts writing the file's changed data to the disk without waiting for
    // it, so that a Sync after it waits for less. Durable is only what Sync
    // makes so; a system that cannot start it does nothing.
    virtual void StartWriteback() {}
    // Takes the lock on the whole file without waiting; a lock held by another
    // process (or open file) answers FileAlreadyOpen (55). The lock dies with
    // the handle and with the process.
    virtual FsError TryLock() = 0;
    // Whether another process holds the lock, without taking it.
    virtual FsError QueryLock(LockState& state) = 0;
    // Asks for the whole file to be read now, so that later reads of it need
    // no transfer: a handle that keeps a copy reads it here (and fails here
    // as a read fails); one that keeps none reads at each read as before.
    virtual FsError ReadWhole() { return FsOk(); }
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) = 0;
    // What stands at path, without following a final symbolic link (the
    // target's facts are filled in for a link).
    virtual FsError Inspect(const std::string& path, EntryInfo& info) = 0;
    // The names in a directory, without "." and "..", in no particular order.
    virtual FsError List(const std::string& directory, std::vector<std::string>& names) = 0;
    // Replaces to by from in one step.
    virtual FsError Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file (a missing one is FileNotFound, 53).
    virtual FsError Unlink(const std::string& path) = 0;
    // Makes the directory's entries (files created, renamed, removed) durable.
    virtual FsError SyncDirectory(const std::string& directory) = 0;
    // The path of the target of a symbolic link, as absolute or relative to the
    // link's directory as it is stored.
    virtual FsError ReadLink(const std::string& path, std::string& target) = 0;
    // The process's current directory as the system reports it.
    virtual std::string CurrentDirectory() = 0;
    // Whether this process may open the file for writing, asked without
    // opening it: the system's own answer for this user where it has one
    // (a read-only mount included), else the owner's write permission.
    virtual bool MayWrite(const std::string& path) {
        EntryInfo info;
        return !Inspect(path, info) && info.target == EntryKind::Regular && (info.mode & 0200) != 0;
    }
    // The separator of native paths ('/' on POSIX, '\\' on Windows).
    virtual char Separator() const { return '/'; }
    // Where a name starts when it does not start from the current directory:
    // the native root it names and how many of its characters that takes ("/"
    // for a leading slash or backslash on POSIX; on Windows a drive's root
    // C:\, a share \\server\share\, the current drive's root \, or the
    // drive-relative C:). Empty and 0 for a relative name.
    // A file system that wraps the machine's own has its rules; one of its own
    // (in memory) says which it follows.
    virtual std::string RootOf(const std::string& name, size_t& length) const;
};

// The roots of names on POSIX: a leading slash or backslash is "/".
inline std::string PosixRootOf(const std::string& name, size_t& length) {
    length = !name.empty() && (name[0] == '/' || name[0] == '\\') ? 1 : 0;
    return length > 0 ? "/" : "";
}

// The roots of names on the machine the program runs on.
std::string NativeRootOf(const std::string& name, size_t& length);

inline std::string FileSystem::RootOf(const std::string& name, size_t& length) const {
    return NativeRootOf(name, length);
}

// The real file system of the machine the program runs on.
FileSystem& SystemFileSystem();
