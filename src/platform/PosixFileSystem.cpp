// The machine's own file system on POSIX: every open is non-blocking and then
// checked to be a regular file, nothing is created or truncated through a
// symbolic link, and every failure is the DOS error number plus the system's
// own words.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/FileSystem.h"

namespace {

// errno for something other than a directory or a file in a file's place
// (a FIFO, a device, a socket): not one open() itself gives.
constexpr int kNotRegular = -1000;

FsError ErrorOf(int err) {
    if (err == kNotRegular) return {DosError::PathFileAccess, "Not a regular file"};
    return {DosErrorFromErrno(err), std::strerror(err)};
}

FsError ErrorOf(int dos, int err) {
    return {dos, std::strerror(err)};
}

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::Regular;
    if (S_ISDIR(mode)) return EntryKind::Directory;
    if (S_ISLNK(mode)) return EntryKind::SymbolicLink;
    return EntryKind::Other;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash + 1);
}

class PosixFile : public FileHandle {
  public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { ::close(fd_); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileName, std::strerror(EINVAL)};
        if (n == 0) return FsOk();  // an empty buffer may have no address at all
        auto* out = static_cast<unsigned char*>(buffer);
        std::memset(out, 0, n);
        size_t done = 0;
        while (done < n) {
            const ssize_t got =
                ::pread(fd_, out + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (got < 0) {
                if (errno == EINTR) continue;
                return ErrorOf(errno);
            }
            if (got == 0) break;  // past the end: the rest stays zero
            done += static_cast<size_t>(got);
        }
        return FsOk();
    }

    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileName, std::strerror(EINVAL)};
        const auto* in = static_cast<const unsigned char*>(buffer);
        size_t done = 0;
        while (done < n) {
            const ssize_t put =
                ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (put < 0) {
                if (errno == EINTR) continue;
                // Written in part, then refused: the disk is full.
                if (done > 0) return ErrorOf(DosError::DiskFull, errno);
                return ErrorOf(errno);
            }
            if (put == 0) return ErrorOf(DosError::DiskFull, ENOSPC);
            done += static_cast<size_t>(put);
        }
        return FsOk();
    }

    FsError Size(int64_t& size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return ErrorOf(errno);
        size = static_cast<int64_t>(st.st_size);
        return FsOk();
    }

    FsError Resize(int64_t length) override {
        if (length < 0) return {DosError::BadFileName, std::strerror(EINVAL)};
        if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return ErrorOf(errno);
        return FsOk();
    }

    FsError Reserve(int64_t offset, int64_t length) override {
        if (offset < 0 || length < 0) return {DosError::BadFileName, std::strerror(EINVAL)};
        if (length == 0) return FsOk();
        // A reservation that keeps the length is not held to the file size
        // limit, the later write is: the limit counts as a full disk here.
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            static_cast<rlim_t>(offset + length) > limit.rlim_cur)
            return ErrorOf(DosError::DiskFull, EFBIG);
        if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length)) ==
            0)
            return FsOk();
        // A file system that cannot reserve space leaves the later write to
        // meet the full disk by itself.
        if (errno == EOPNOTSUPP || errno == ENOSYS) return FsOk();
        return ErrorOf(errno);
    }

    FsError Sync() override {
        if (::fsync(fd_) != 0) return ErrorOf(errno);
        return FsOk();
    }

#ifdef __linux__
    void StartWriteback() override {
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif

    FsError TryLock() override {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return FsOk();
        if (errno == EAGAIN || errno == EACCES) return ErrorOf(DosError::FileAlreadyOpen, errno);
        return ErrorOf(errno);
    }

    FsError QueryLock(LockState& state) override {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) return ErrorOf(errno);
        state = lock.l_type == F_UNLCK ? LockState::Free : LockState::Held;
        return FsOk();
    }

  private:
    int fd_;
};

// open() that never waits on a FIFO or device and accepts only a regular
// file; returns the descriptor, or -1 with errno set (EISDIR for a
// directory, kNotRegular for anything else that is no file).
int OpenRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        return -1;
    }
    return fd;
}

class PosixFileSystem : public FileSystem {
  public:
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        int fd = -1;
        switch (mode) {
            case OpenFor::Read:
                fd = OpenRegular(path, O_RDONLY);
                if (fd < 0 && errno == ENOENT) return MissingFile(path);
                break;
            case OpenFor::ReadWrite:
                fd = OpenRegular(path, O_RDWR);
                if (fd < 0 && errno == ENOENT) return MissingFile(path);
                break;
            case OpenFor::Create:
                fd = OpenOrCreate(path, O_RDWR);
                break;
            case OpenFor::Truncate:
                // A symbolic link in the file's place fails with ELOOP (75).
                fd = OpenRegular(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
                break;
        }
        if (fd < 0) return ErrorOf(errno);
        file = std::make_unique<PosixFile>(fd);
        return FsOk();
    }

    FsError Inspect(const std::string& path, EntryInfo& info) override {
        info = EntryInfo{};
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return FsOk();  // nothing there
            return ErrorOf(errno);
        }
        info.kind = KindOf(st.st_mode);
        info.target = info.kind;
        if (info.kind == EntryKind::SymbolicLink) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0) {
                st = target;
                info.target = KindOf(st.st_mode);
            } else {
                info.target = EntryKind::Missing;
            }
        }
        info.size = static_cast<int64_t>(st.st_size);
        info.mode = static_cast<uint32_t>(st.st_mode & 07777);
        info.device = static_cast<uint64_t>(st.st_dev);
        info.inode = static_cast<uint64_t>(st.st_ino);
        return FsOk();
    }

    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        names.clear();
        DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
        if (d == nullptr) return ErrorOf(errno);
        // readdir ends with null both at the end and on an error, which only
        // errno tells apart: a listing cut short is an error, not the whole.
        for (;;) {
            errno = 0;
            const dirent* e = ::readdir(d);
            if (e == nullptr) break;
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        const int error = errno;
        ::closedir(d);
        if (error != 0) {
            names.clear();
            return ErrorOf(error);
        }
        return FsOk();
    }

    FsError Rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return ErrorOf(errno);
        return FsOk();
    }

    FsError Unlink(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) {
            if (errno == ENOENT) return ErrorOf(DosError::FileNotFound, errno);
            return ErrorOf(errno);
        }
        return FsOk();
    }

    FsError SyncDirectory(const std::string& directory) override {
        const int fd =
            ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return ErrorOf(errno);
        const int result = ::fsync(fd);
        const int err = errno;
        ::close(fd);
        if (result != 0) return ErrorOf(err);
        return FsOk();
    }

    FsError ReadLink(const std::string& path, std::string& target) override {
        std::vector<char> buffer(4096);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return ErrorOf(errno);
        target.assign(buffer.data(), static_cast<size_t>(n));
        return FsOk();
    }

    bool MayWrite(const std::string& path) override {
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    }

    std::string CurrentDirectory() override {
        std::vector<char> buffer(4096);
        if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
        return buffer.data();
    }

  private:
    // A missing file in an existing directory is "file not found"; in a
    // directory that is missing too, "path not found".
    static FsError MissingFile(const std::string& path) {
        struct stat st {};
        if (::stat(DirectoryOf(path).c_str(), &st) == 0) return ErrorOf(DosError::FileNotFound, ENOENT);
        return ErrorOf(DosError::PathNotFound, ENOENT);
    }

    // An existing file is opened where it is, a symbolic link to it included;
    // a missing one is created, but never at the end of a symbolic link.
    static int OpenOrCreate(const std::string& path, int access) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int fd = OpenRegular(path, access);
            if (fd >= 0 || errno != ENOENT) return fd;
            const int created = OpenRegular(path, access | O_CREAT | O_EXCL);
            if (created >= 0 || errno != EEXIST) return created;
            // Something appeared meanwhile, or a link leads nowhere: look again.
        }
        errno = ELOOP;  // a symbolic link that leads to no file
        return -1;
    }
};

}  // namespace

std::string NativeRootOf(const std::string& name, size_t& length) {
    return PosixRootOf(name, length);
}

FileSystem& SystemFileSystem() {
    static PosixFileSystem system;
    return system;
}
