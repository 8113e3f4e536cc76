#include "gamewriter/DiskRecordFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

bool Seek(std::FILE* file, int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

DiskRecordFile::DiskRecordFile(const std::string& path, WhenMissing missing) : path_(path) {
    file_ = std::fopen(path.c_str(), "r+b");
    if (file_ == nullptr && errno == ENOENT && missing == WhenMissing::Create)
        file_ = std::fopen(path.c_str(), "w+b");
    if (file_ == nullptr && errno == EACCES) {
        file_ = std::fopen(path.c_str(), "rb");
        writable_ = false;
    }
    if (file_ == nullptr) Fail("cannot open");
    // Unbuffered: each transfer goes to the system at once.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

DiskRecordFile::~DiskRecordFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool DiskRecordFile::StillAtPath() const {
#ifdef _WIN32
    // The system gives no file identity to compare; a removed file is noticed.
    struct _stat64 named {};
    return _stat64(path_.c_str(), &named) == 0;
#else
    struct stat held {};
    struct stat named {};
    return ::fstat(fileno(file_), &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
#endif
}

void DiskRecordFile::PutAt(int64_t offset, const void* data, size_t n) {
    if (!writable_) {
        errno = EACCES;
        Fail("cannot write");
    }
    if (!Seek(file_, offset)) Fail("cannot write");
    errno = 0;
    if (std::fwrite(data, 1, n, file_) != n) {
        // A write the system completes only in part is a full disk.
        if (errno == 0) errno = ENOSPC;
        Fail("cannot write");
    }
}

void DiskRecordFile::GetAt(int64_t offset, void* data, size_t n) {
    if (!Seek(file_, offset)) Fail("cannot read");
    if (std::fread(data, 1, n, file_) != n) {
        std::clearerr(file_);
        throw DiskFileError("short read of " + path_, 0);
    }
}

void DiskRecordFile::GetAtOrZero(int64_t offset, void* data, size_t n) {
    if (!Seek(file_, offset)) Fail("cannot read");
    const size_t got = std::fread(data, 1, n, file_);
    if (got != n) {
        if (std::ferror(file_)) {
            const int err = errno;
            std::clearerr(file_);
            errno = err;
            Fail("cannot read");
        }
        std::clearerr(file_);
        std::memset(static_cast<unsigned char*>(data) + got, 0, n - got);
    }
}

void DiskRecordFile::Fail(const std::string& what) const {
    const int err = errno;
    throw DiskFileError(what + " " + path_ + ": " + std::strerror(err), err);
}
