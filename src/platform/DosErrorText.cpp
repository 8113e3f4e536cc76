// The texts of the DOS file error table, the same on every system, so that a
// log or a message box reads alike wherever the program runs.
#include "platform/File.h"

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
