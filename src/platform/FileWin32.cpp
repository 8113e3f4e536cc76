// Binary files on Windows: CreateFileW with every kind of sharing, one
// SetFilePointerEx and one ReadFile or WriteFile per transfer, never the C
// runtime's text mode; failures as the DOS error numbers the logs print.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/File.h"
#include "platform/Win32.h"

namespace {

// Keeps the raw Windows code beside the DOS number, because BinaryFile::Open tests both before it
// retries with less access.
Win32Outcome Failed(DWORD code, const std::string& path = {}) {
    return {DosErrorFromWin32(code, path), code};
}

bool IsDirectory(const std::wstring& widePath) {
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test below a missing path
    // would pass for a directory.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// Writes handle only on success, and the caller then owns it and ends it with CloseWin32File. On
// failure handle keeps its old value, so the same variable can serve for another try.
Win32Outcome OpenWin32File(const std::string& path, Win32Access access, Win32Disposition disposition,
                           bool refuseLinks, void*& handle) {
    const std::wstring wide = WideApiPath(path);
    DWORD desired = 0;
    switch (access) {
        case Win32Access::Read:
            desired = GENERIC_READ;
            break;
        case Win32Access::Write:
            desired = GENERIC_WRITE;
            break;
        case Win32Access::ReadWrite:
            desired = GENERIC_READ | GENERIC_WRITE;
            break;
    }
    // OPEN_ALWAYS keeps the bytes of an existing file, while CREATE_ALWAYS empties it as part of
    // the open. Both create a missing file; OPEN_EXISTING does not.
    DWORD create = OPEN_EXISTING;
    if (disposition == Win32Disposition::OpenAlways) create = OPEN_ALWAYS;
    if (disposition == Win32Disposition::CreateAlways) create = CREATE_ALWAYS;
    // With the reparse flag the handle stands for the link itself, which lets the attribute test
    // below see it. Without it Windows follows the link and the attributes are those of the
    // target.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = CreateFileW(wide.c_str(), desired, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, create, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Read at once, since the attribute query in IsDirectory can replace the thread's last
        // error.
        const DWORD code = GetLastError();
        // Windows refuses to open a directory as a file with "access denied".
        if (code == ERROR_ACCESS_DENIED && IsDirectory(wide)) return {DosError::PathFileAccess, code};
        return Failed(code, path);
    }
    // A device (CON, NUL, COM1), a pipe or a link is no game file.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    const bool known = disk && GetFileInformationByHandle(h, &info) != 0;
    const bool link = known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool directory = known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!disk || directory || (refuseLinks && link)) {
        // The caller never receives this handle, so it has to be closed here or it would leak.
        CloseHandle(h);
        return {DosError::PathFileAccess, ERROR_ACCESS_DENIED};
    }
    handle = h;
    return {};
}

// Accepts both values that mean "no handle": null, and the INVALID_HANDLE_VALUE that CreateFileW
// returns on failure.
void CloseWin32File(void* handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Reading past the end succeeds with zeros: 8 bytes asked at offset 6 of a 10-byte file give 4
// bytes of data and 4 zeros. The seek and the transfers share the handle's one file pointer, so
// calls on the same handle must not overlap.
Win32Outcome ReadWin32At(void* handle, int64_t offset, void* buffer, size_t n) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return {DosError::BadFileNumber, ERROR_INVALID_HANDLE};
    if (offset < 0) return {DosError::BadFileName, ERROR_NEGATIVE_SEEK};
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, n);
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) return Failed(GetLastError());
    size_t done = 0;
    while (done < n) {
        DWORD got = 0;
        // ReadFile counts in 32 bits, and a plain cast of exactly 4 GiB would ask for 0 bytes. The
        // cap of 0x10000000 splits a request of 0x28000000 into two full pieces and one of
        // 0x08000000.
        const DWORD want = static_cast<DWORD>(n - done > 0x10000000 ? 0x10000000 : n - done);
        if (!ReadFile(handle, out + done, want, &got, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_HANDLE_EOF) break;
            return Failed(code);
        }
        if (got == 0) break;  // past the end: the rest stays zero
        done += got;
    }
    return {};
}

// A failure part way leaves the bytes already written in the file. An offset past the end is
// allowed and the write extends the file, but n of 0 writes nothing and leaves the length alone.
Win32Outcome WriteWin32At(void* handle, int64_t offset, const void* buffer, size_t n) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return {DosError::BadFileNumber, ERROR_INVALID_HANDLE};
    if (offset < 0) return {DosError::BadFileName, ERROR_NEGATIVE_SEEK};
    const auto* in = static_cast<const unsigned char*>(buffer);
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) return Failed(GetLastError());
    size_t done = 0;
    while (done < n) {
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(n - done > 0x10000000 ? 0x10000000 : n - done);
        if (!WriteFile(handle, in + done, want, &put, nullptr)) {
            const DWORD code = GetLastError();
            // Written in part, then refused: the disk is full.
            if (done > 0) return {DosError::DiskFull, code};
            return Failed(code);
        }
        // A successful call that wrote nothing would leave done unchanged and the loop would never
        // end.
        if (put == 0) return {DosError::DiskFull, ERROR_DISK_FULL};
        done += put;
    }
    return {};
}

// size is set only on success.
Win32Outcome Win32FileSize(void* handle, int64_t& size) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle, &length)) return Failed(GetLastError());
    size = length.QuadPart;
    return {};
}

Win32Outcome ResizeWin32File(void* handle, int64_t length) {
    LARGE_INTEGER at{};
    at.QuadPart = length;
    // SetEndOfFile cuts or extends at the file pointer, so the seek must come first. The pointer
    // stays at length afterwards, which the transfers above don't mind because they seek for
    // themselves. A negative length fails in the seek, before the file is touched.
    if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
        return Failed(GetLastError());
    return {};
}

// ELOOP and ETXTBSY have no row here, unlike in File.cpp, so they end as DeviceIo with the other
// unlisted codes.
int DosErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return DosError::None;
        case EBADF:
            return DosError::BadFileNumber;
        case ENOENT:
        case ENOTDIR:
            return DosError::PathNotFound;
        case EEXIST:
            return DosError::FileAlreadyExists;
        case ENOSPC:
        case EFBIG:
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
        case EISDIR:
        case EBUSY:
            return DosError::PathFileAccess;
        default:
            return DosError::DeviceIo;
    }
}

// The object keeps a C runtime descriptor (what the header's int holds) that
// owns the Windows handle; every transfer goes to the handle itself.
namespace {

// The result is borrowed: the descriptor still owns the handle, so it must not go to
// CloseWin32File.
HANDLE HandleOf(int fd) {
    if (fd < 0) return INVALID_HANDLE_VALUE;
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed before it is overwritten, or it would leak. Setting the
        // source to -1 leaves one owner, and the self-check keeps an object from closing its own
        // file.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// The new file is opened completely before the current one is closed, so a failed Open leaves the
// object with the file it had.
int BinaryFile::Open(const std::string& posixPath, OpenMode mode) {
    void* handle = nullptr;
    Win32Outcome result;
    switch (mode) {
        case OpenMode::ReadWriteCreate:
            result =
                OpenWin32File(posixPath, Win32Access::ReadWrite, Win32Disposition::OpenAlways, false, handle);
            // A write-protected host file still opens for reading; only its
            // later writes fail.
            if (result.dos == DosError::PermissionDenied && result.code == ERROR_ACCESS_DENIED) {
                // Write access alone is tried before read access alone, for a file that refuses
                // only reading. A directory also fails with ERROR_ACCESS_DENIED but carries
                // PathFileAccess, so it is not retried.
                result =
                    OpenWin32File(posixPath, Win32Access::Write, Win32Disposition::OpenAlways, false, handle);
                if (result.dos == DosError::PermissionDenied && result.code == ERROR_ACCESS_DENIED)
                    result = OpenWin32File(posixPath, Win32Access::Read, Win32Disposition::OpenExisting,
                                           false, handle);
            }
            break;
        case OpenMode::ReadOnly:
            result =
                OpenWin32File(posixPath, Win32Access::Read, Win32Disposition::OpenExisting, false, handle);
            break;
        case OpenMode::CreateTruncate:
            result =
                OpenWin32File(posixPath, Win32Access::Write, Win32Disposition::CreateAlways, false, handle);
            break;
    }
    if (!result.ok()) return result.dos;
    // On success the descriptor takes over the handle, and _close will close both. On failure the
    // handle is still owned here and must be closed by hand.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseWin32File(handle);
        return DosError::TooManyFiles;
    }
    Close();
    fd_ = fd;
    return DosError::None;
}

// Can be called repeatedly: the -1 marks the object as closed, and later calls do nothing.
void BinaryFile::Close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

int BinaryFile::ReadAt(int64_t offset, void* buffer, size_t n) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    return ReadWin32At(HandleOf(fd_), offset, buffer, n).dos;
}

int BinaryFile::WriteAt(int64_t offset, const void* buffer, size_t n) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    return WriteWin32At(HandleOf(fd_), offset, buffer, n).dos;
}

// Returns -1 both when no file is open and when the size query fails; an empty file gives 0.
int64_t BinaryFile::Length() const {
    if (fd_ < 0) return -1;
    int64_t size = 0;
    if (!Win32FileSize(HandleOf(fd_), size).ok()) return -1;
    return size;
}

int BinaryFile::Resize(int64_t length) const {
    if (fd_ < 0) return DosError::BadFileNumber;
    return ResizeWin32File(HandleOf(fd_), length).dos;
}

int DeleteFileAt(const std::string& posixPath) {
    if (DeleteFileW(WideApiPath(posixPath).c_str())) return DosError::None;
    const DWORD code = GetLastError();
    // Settled before the general mapping, so a missing file is FileNotFound whatever the path.
    if (code == ERROR_FILE_NOT_FOUND) return DosError::FileNotFound;
    return DosErrorFromWin32(code, posixPath);
}
