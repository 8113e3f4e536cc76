/*
 * Transfers byte ranges at given offsets in one file that the object opens at construction,
 * throwing DiskFileError when an open, read or write fails. The constructor settles whether
 * writing is possible and records the file's identity, which StillAtPath later compares with what
 * the path names by then.
 */
#include "gamewriter/DiskRecordFile.h"

#include <stdexcept>

// Through the machine's own file system, as the programs open their files: on
// Windows that shares the file with deletes and renames, so a test may remove
// or replace a file this object holds open.
DiskRecordFile::DiskRecordFile(const std::string& path, WhenMissing missing) : path_(path) {
    FileSystem& fs = SystemFileSystem();
    FsError error = fs.Open(path, OpenFor::ReadWrite, file_);
    if (error.dos == DosError::FileNotFound && missing == WhenMissing::Create)
        error = fs.Open(path, OpenFor::Create, file_);
    // A file that denies writing is still opened for reading; PutAt then throws before touching
    // it.
    if (error.dos == DosError::PermissionDenied) {
        error = fs.Open(path, OpenFor::Read, file_);
        writable_ = false;
    }
    if (error) Fail("cannot open", error);
    DropError(fs.Inspect(path, opened_));
}

DiskRecordFile::~DiskRecordFile() = default;

bool DiskRecordFile::StillAtPath() const {
    EntryInfo named;
    if (SystemFileSystem().Inspect(path_, named) || named.target != EntryKind::Regular) return false;
    // Inode numbers are unique only within one device, so both must match.
    return named.device == opened_.device && named.inode == opened_.inode;
}

void DiskRecordFile::PutAt(int64_t offset, const void* data, size_t n) {
    if (!writable_) Fail("cannot write", {DosError::PermissionDenied, "opened for reading only"});
    if (const FsError error = file_->WriteAt(offset, data, n)) Fail("cannot write", error);
}

void DiskRecordFile::GetAt(int64_t offset, void* data, size_t n) {
    int64_t size = 0;
    if (const FsError error = file_->Size(size)) Fail("cannot read", error);
    // With 10 bytes in the file, 4 bytes at offset 8 need 12, so this throws, carrying FsOk
    // because no system call failed.
    if (size < offset + static_cast<int64_t>(n)) throw DiskFileError("short read of " + path_, FsOk());
    if (const FsError error = file_->ReadAt(offset, data, n)) Fail("cannot read", error);
}

void DiskRecordFile::GetAtOrZero(int64_t offset, void* data, size_t n) {
    // Unlike GetAt, no size check refuses a range past the end.
    if (const FsError error = file_->ReadAt(offset, data, n)) Fail("cannot read", error);
}

void DiskRecordFile::Fail(const std::string& what, const FsError& error) const {
    throw DiskFileError(what + " " + path_ + ": " + error.system, error);
}
