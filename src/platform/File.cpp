/*
 * Turns errno values into DOS error numbers, and DOS error numbers into fixed English words. The
 * two tables keep no state: a failed call's errno goes through the first, and the number it gives
 * can go to the second for display. Several errno values share one number, so the exact cause
 * cannot be read back from it.
 */
#include "platform/File.h"

#include <cerrno>

int DosErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return DosError::None;
        case EBADF:
            return DosError::BadFileNumber;
        // ENOENT does not tell whether the file or a directory on the way is missing. Both become
        // PathNotFound here, and FileNotFound never comes out of this table.
        case ENOENT:
            return DosError::PathNotFound;
        case ENOTDIR:
            return DosError::PathNotFound;
        case EEXIST:
            return DosError::FileAlreadyExists;
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        // Not every platform defines EDQUOT; where it exists, a used-up quota counts as a full
        // disk.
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
        // An unlisted errno still becomes an error number, so a failure is not taken for success.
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
        // None has no case either: success passed in here reads as "Unknown error".
        default:
            return "Unknown error";
    }
}
