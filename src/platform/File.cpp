#include "platform/File.h"

#include <cerrno>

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
#ifdef EDQUOT
        case EDQUOT:
#endif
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

std::string DosErrorText(int dosError) {
    switch (dosError) {
        case DosError::BadFileNumber:
            return "Bad file name or number";
        case DosError::FileNotFound:
            return "File not found";
        case DosError::BadFileMode:
            return "Bad file mode";
        case DosError::FileAlreadyOpen:
            return "File already open";
        case DosError::DeviceIo:
            return "Device I/O error";
        case DosError::FileAlreadyExists:
            return "File already exists";
        case DosError::DiskFull:
            return "Disk full";
        case DosError::InputPastEnd:
            return "Input past end of file";
        case DosError::BadFileName:
            return "Bad file name";
        case DosError::TooManyFiles:
            return "Too many files";
        case DosError::DeviceUnavailable:
            return "Device unavailable";
        case DosError::PermissionDenied:
            return "Permission denied";
        case DosError::DiskNotReady:
            return "Disk not ready";
        case DosError::DiskMediaError:
            return "Disk-media error";
        case DosError::PathFileAccess:
            return "Path/File access error";
        case DosError::PathNotFound:
            return "Path not found";
        default:
            return "Unknown error";
    }
}

int BinaryFile::Open(const std::string& path, OpenMode mode) {
    OpenFor how = OpenFor::Read;
    switch (mode) {
        case OpenMode::ReadWriteCreate:
            how = OpenFor::CreateWithRetry;
            break;
        case OpenMode::ReadOnly:
            how = OpenFor::Read;
            break;
        case OpenMode::CreateTruncate:
            how = OpenFor::Truncate;
            break;
    }
    std::unique_ptr<FileHandle> opened;
    const FsError error = SystemFileSystem().Open(path, how, opened);
    if (error) return error.dos;
    file_ = std::move(opened);
    return DosError::None;
}

int BinaryFile::ReadAt(int64_t offset, void* buffer, size_t n) const {
    if (!file_) return DosError::BadFileNumber;
    return file_->ReadAt(offset, buffer, n).dos;
}

int BinaryFile::WriteAt(int64_t offset, const void* buffer, size_t n) const {
    if (!file_) return DosError::BadFileNumber;
    return file_->WriteAt(offset, buffer, n).dos;
}

int64_t BinaryFile::Length() const {
    int64_t size = -1;
    if (!file_ || file_->Size(size)) return -1;
    return size;
}

int BinaryFile::Resize(int64_t length) const {
    if (!file_) return DosError::BadFileNumber;
    return file_->Resize(length).dos;
}

int DeleteFileAt(const std::string& path) {
    return SystemFileSystem().Unlink(path).dos;
}
