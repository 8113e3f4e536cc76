#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int DosErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return DosError::None;
        case EBADF:
            return DosError::BadFileNumber;
        case ENOENT:
            return DosError::PathNotFound;
        case ENOTDIR:
            return DosError::PathNotFound;
        case EEXIST:
            return DosError::FileAlreadyExists;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return DosError::DiskFull;
        case ENAMETOOLONG:
        case EINVAL:
            return DosError::BadFileName;
        case EMFILE:
        case ENFILE:
            return DosError::TooManyFiles;
        case ENODEV:
        case ENXIO:
            return DosError::DeviceUnavailable;
        case EACCES:
        case EPERM:
        case EROFS:
            return DosError::PermissionDenied;
        case EIO:
            return DosError::DeviceIo;
        case EISDIR:
        case ETXTBSY:
        case ELOOP:
        case EBUSY:
            return DosError::PathFileAccess;
        default:
            return DosError::DeviceIo;
    }
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

// open() that refuses directories: a directory standing where a game file
// should be is a path/file access error, not a file.
int OpenRegular(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // Only a read-only open succeeds on a directory; the others fail by themselves.
    if ((flags & O_ACCMODE) != O_RDONLY) return fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}  // namespace

int BinaryFile::Open(const std::string& posixPath, OpenMode mode) {
    int fd = -1;
    switch (mode) {
        case OpenMode::ReadWriteCreate:
            fd = OpenRegular(posixPath, O_RDWR | O_CREAT);
            // A write-protected host file still opens for reading; only its
            // later writes fail.
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
                fd = OpenRegular(posixPath, O_WRONLY | O_CREAT);
                if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
                    fd = OpenRegular(posixPath, O_RDONLY);
            }
            break;
        case OpenMode::ReadOnly:
            fd = OpenRegular(posixPath, O_RDONLY);
            if (fd < 0 && errno == ENOENT) {
                // A missing file in an existing directory is "file not found".
                const auto slash = posixPath.find_last_of('/');
                const std::string dir = slash == std::string::npos ? "." : posixPath.substr(0, slash + 1);
                struct stat st {};
                if (::stat(dir.c_str(), &st) == 0) return DosError::FileNotFound;
                return DosError::PathNotFound;
            }
            break;
        case OpenMode::CreateTruncate:
            fd = OpenRegular(posixPath, O_WRONLY | O_CREAT | O_TRUNC);
            break;
    }
    if (fd < 0) return DosErrorFromErrno(errno);
    Close();
    fd_ = fd;
    return DosError::None;
}

void BinaryFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int BinaryFile::ReadAt(int64_t offset, void* buffer, size_t n) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    if (offset < 0) return DosError::BadFileName;
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, n);
    size_t done = 0;
    while (done < n) {
        ssize_t got =
            ::pread(fd_, out + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno);
        }
        if (got == 0) break;  // past the end: the rest stays zero
        done += static_cast<size_t>(got);
    }
    return DosError::None;
}

int BinaryFile::WriteAt(int64_t offset, const void* buffer, size_t n) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    if (offset < 0) return DosError::BadFileName;
    const auto* in = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t put =
            ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            // Written in part, then refused: the disk is full.
            if (done > 0) return DosError::DiskFull;
            return DosErrorFromErrno(errno);
        }
        if (put == 0) return DosError::DiskFull;
        done += static_cast<size_t>(put);
    }
    return DosError::None;
}

int64_t BinaryFile::Length() const {
    if (fd_ < 0) return -1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int BinaryFile::Resize(int64_t length) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return DosErrorFromErrno(errno);
    return DosError::None;
}

int DeleteFileAt(const std::string& posixPath) {
    if (::unlink(posixPath.c_str()) != 0) {
        if (errno == ENOENT) return DosError::FileNotFound;
        return DosErrorFromErrno(errno);
    }
    return DosError::None;
}
