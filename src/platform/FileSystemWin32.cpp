// The machine's own file system on Windows: CreateFileW sharing read, write and
// delete with every other opener (the host, an editor, a virus scanner), one
// SetFilePointerEx and one ReadFile or WriteFile per transfer (never the C
// runtime's text mode), only regular files accepted, nothing created or cut
// through a reparse point (symbolic link or junction), and every failure the
// DOS error number plus the system's own words.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Win32.h"

namespace {

FsError ErrorOf(DWORD code, const std::string& path = {}) {
    return {DosErrorFromWin32(code, path), SystemErrorText(code)};
}

FsError ErrorOf(int dos, DWORD code) {
    return {dos, SystemErrorText(code)};
}

// The lock is one byte far beyond any game file's data: Windows locks are
// mandatory, and a lock on the data itself would refuse the reads and writes
// of every other handle of the file.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

class Win32File : public FileHandle {
  public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override { CloseHandle(handle_); }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (offset < 0) return ErrorOf(DosError::BadFileName, ERROR_NEGATIVE_SEEK);
        auto* out = static_cast<unsigned char*>(buffer);
        std::memset(out, 0, n);
        if (FsError e = Seek(offset)) return e;
        size_t done = 0;
        while (done < n) {
            DWORD got = 0;
            if (!ReadFile(handle_, out + done, Chunk(n - done), &got, nullptr)) {
                const DWORD code = GetLastError();
                if (code == ERROR_HANDLE_EOF) break;
                return ErrorOf(code);
            }
            if (got == 0) break;  // past the end: the rest stays zero
            done += got;
        }
        return FsOk();
    }

    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (offset < 0) return ErrorOf(DosError::BadFileName, ERROR_NEGATIVE_SEEK);
        const auto* in = static_cast<const unsigned char*>(buffer);
        if (FsError e = Seek(offset)) return e;
        size_t done = 0;
        while (done < n) {
            DWORD put = 0;
            if (!WriteFile(handle_, in + done, Chunk(n - done), &put, nullptr)) {
                const DWORD code = GetLastError();
                // Written in part, then refused: the disk is full.
                if (done > 0) return ErrorOf(DosError::DiskFull, code);
                return ErrorOf(code);
            }
            if (put == 0) return ErrorOf(DosError::DiskFull, ERROR_DISK_FULL);
            done += put;
        }
        return FsOk();
    }

    FsError Size(int64_t& size) override {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(handle_, &length)) return ErrorOf(GetLastError());
        size = length.QuadPart;
        return FsOk();
    }

    FsError Resize(int64_t length) override {
        if (length < 0) return ErrorOf(DosError::BadFileName, ERROR_NEGATIVE_SEEK);
        if (FsError e = Seek(length)) return e;
        if (!SetEndOfFile(handle_)) return ErrorOf(GetLastError());
        return FsOk();
    }

    FsError Reserve(int64_t offset, int64_t length) override {
        if (offset < 0 || length < 0) return ErrorOf(DosError::BadFileName, ERROR_NEGATIVE_SEEK);
        int64_t size = 0;
        if (length == 0 || Size(size) || offset + length <= size) return FsOk();
        // Room allocated beyond the end; the length stays as it is.
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize.QuadPart = offset + length;
        if (SetFileInformationByHandle(handle_, FileAllocationInfo, &allocation, sizeof allocation))
            return FsOk();
        const DWORD code = GetLastError();
        if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) return ErrorOf(code);
        // A file system that cannot reserve leaves the later write to meet
        // the full disk by itself.
        return FsOk();
    }

    FsError Sync() override {
        if (!FlushFileBuffers(handle_)) return ErrorOf(GetLastError());
        return FsOk();
    }

    FsError TryLock() override {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return FsOk();
        const DWORD code = GetLastError();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
            return ErrorOf(DosError::FileAlreadyOpen, code);
        return ErrorOf(code);
    }

    FsError QueryLock(LockState& state) override {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            UnlockFileEx(handle_, 0, 1, 0, &at);
            state = LockState::Free;
            return FsOk();
        }
        const DWORD code = GetLastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) return ErrorOf(code);
        state = LockState::Held;
        return FsOk();
    }

  private:
    static DWORD Chunk(size_t left) { return static_cast<DWORD>(left > 0x10000000 ? 0x10000000 : left); }

    FsError Seek(int64_t offset) {
        LARGE_INTEGER at{};
        at.QuadPart = offset;
        if (!SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN)) return ErrorOf(GetLastError());
        return FsOk();
    }

    HANDLE handle_;
};

// Windows has no words of its own for a directory where a file should be.
constexpr const char* kIsADirectory = "Is a directory";

bool IsDirectory(const std::wstring& widePath) {
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

enum class Access { Read, ReadWrite };

// One CreateFileW; then only a regular file on a disk is accepted: a
// directory, device (CON, NUL, COM1) or pipe in its place is a path/file
// access error, and so is a reparse point when links are refused.
FsError OpenFile(const std::string& path, Access access, DWORD disposition, bool refuseLinks,
                 HANDLE& handle) {
    const std::wstring wide = WideApiPath(path);
    DWORD desired = GENERIC_READ | GENERIC_WRITE;
    if (access == Access::Read) desired = GENERIC_READ;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = CreateFileW(wide.c_str(), desired, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // Windows refuses to open a directory as a file with "access denied";
        // the reason is said as it is.
        if (code == ERROR_ACCESS_DENIED && IsDirectory(wide))
            return {DosError::PathFileAccess, kIsADirectory};
        return ErrorOf(code, path);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    const bool known = disk && GetFileInformationByHandle(h, &info) != 0;
    const bool link = known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool directory = known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (directory) {
        CloseHandle(h);
        return {DosError::PathFileAccess, kIsADirectory};
    }
    if (!known || (refuseLinks && link)) {
        CloseHandle(h);
        return ErrorOf(DosError::PathFileAccess, ERROR_ACCESS_DENIED);
    }
    handle = h;
    return FsOk();
}

// An existing file is opened where it stands, through a link too; a missing
// one is created as a new entry, never at the end of a link.
FsError OpenOrCreate(const std::string& path, Access access, HANDLE& handle) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        FsError e = OpenFile(path, access, OPEN_EXISTING, false, handle);
        if (!e || (e.dos != DosError::FileNotFound)) return e;
        e = OpenFile(path, access, CREATE_NEW, true, handle);
        if (!e || e.dos != DosError::FileAlreadyExists) return e;
        // Something appeared meanwhile, or a link leads nowhere: look again.
    }
    return ErrorOf(DosError::PathFileAccess, ERROR_CANT_RESOLVE_FILENAME);
}

EntryKind KindOf(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::SymbolicLink;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Directory;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
    return EntryKind::Regular;
}

class Win32FileSystem : public FileSystem {
  public:
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        HANDLE h = INVALID_HANDLE_VALUE;
        FsError e;
        switch (mode) {
            case OpenFor::Read:
                e = OpenFile(path, Access::Read, OPEN_EXISTING, false, h);
                break;
            case OpenFor::ReadWrite:
                e = OpenFile(path, Access::ReadWrite, OPEN_EXISTING, false, h);
                break;
            case OpenFor::Create:
                e = OpenOrCreate(path, Access::ReadWrite, h);
                break;
            case OpenFor::Truncate:
                // A reparse point in the file's place is refused (75), not followed.
                e = OpenFile(path, Access::ReadWrite, OPEN_ALWAYS, true, h);
                if (!e && !SetEndOfFile(h)) {
                    e = ErrorOf(GetLastError());
                    CloseHandle(h);
                }
                break;
        }
        if (e) return e;
        file = std::make_unique<Win32File>(h);
        return FsOk();
    }

    FsError Inspect(const std::string& path, EntryInfo& info) override {
        info = EntryInfo{};
        const std::wstring wide = WideApiPath(path);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME)
                return FsOk();  // nothing there
            return ErrorOf(code, path);
        }
        info.kind = KindOf(data.dwFileAttributes);
        info.target = info.kind;
        info.size =
            static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        info.mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
        // The identity of a file needs a handle, and every name a game
        // resolves is inspected component by component: it is left at 0 here.
        if (info.kind != EntryKind::SymbolicLink) return FsOk();
        // A link's target, through the link: its kind, size and mode.
        HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            info.target = EntryKind::Missing;
            return FsOk();
        }
        BY_HANDLE_FILE_INFORMATION target{};
        if (GetFileInformationByHandle(h, &target)) {
            info.target = (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Directory
                                                                                    : EntryKind::Regular;
            info.size = static_cast<int64_t>((static_cast<uint64_t>(target.nFileSizeHigh) << 32) |
                                             target.nFileSizeLow);
            info.mode = (target.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
        } else {
            info.target = EntryKind::Missing;
        }
        CloseHandle(h);
        return FsOk();
    }

    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        names.clear();
        std::string pattern = directory.empty() ? "." : directory;
        if (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(WideApiPath(pattern + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND) return FsOk();  // an empty drive root
            return ErrorOf(code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code);
        }
        do {
            const std::string name = Utf8FromWide(found.cFileName, wcslen(found.cFileName));
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(search, &found));
        // The search ends with ERROR_NO_MORE_FILES; anything else cut it short.
        const DWORD code = GetLastError();
        FindClose(search);
        if (code != ERROR_NO_MORE_FILES) {
            names.clear();
            return ErrorOf(code);
        }
        return FsOk();
    }

    FsError Rename(const std::string& from, const std::string& to) override {
        const std::wstring source = WideApiPath(from), target = WideApiPath(to);
        // The host or a virus scanner may hold the file for a moment: a few
        // tries over about a second, then the replace fails as an error.
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(source.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return FsOk();
            const DWORD code = GetLastError();
            if ((code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION) || attempt >= 20)
                return ErrorOf(code, to);
            Sleep(50);
        }
    }

    FsError Unlink(const std::string& path) override {
        if (DeleteFileW(WideApiPath(path).c_str())) return FsOk();
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return ErrorOf(DosError::FileNotFound, code);
        return ErrorOf(code, path);
    }

    // Windows makes a rename durable by MOVEFILE_WRITE_THROUGH and has no
    // flush of a directory's entries of its own.
    FsError SyncDirectory(const std::string&) override { return FsOk(); }

    FsError ReadLink(const std::string& path, std::string& target) override {
        HANDLE h =
            CreateFileW(WideApiPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return ErrorOf(GetLastError(), path);
        std::vector<wchar_t> buffer(32768);
        const DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  FILE_NAME_NORMALIZED);
        const DWORD code = GetLastError();
        CloseHandle(h);
        if (n == 0 || n >= buffer.size()) return ErrorOf(code);
        std::wstring full(buffer.data(), n);
        // The target as an ordinary absolute path, without the \\?\ form.
        if (full.rfind(L"\\\\?\\UNC\\", 0) == 0)
            full = L"\\\\" + full.substr(8);
        else if (full.rfind(L"\\\\?\\", 0) == 0)
            full = full.substr(4);
        target = Utf8FromWide(full);
        return FsOk();
    }

    std::string CurrentDirectory() override {
        const DWORD n = GetCurrentDirectoryW(0, nullptr);
        if (n == 0) return ".";
        std::wstring buffer(n, L'\0');
        const DWORD got = GetCurrentDirectoryW(n, buffer.data());
        if (got == 0 || got >= n) return ".";
        buffer.resize(got);
        return Utf8FromWide(buffer);
    }

    char Separator() const override { return '\\'; }
};

}  // namespace

std::string NativeRootOf(const std::string& name, size_t& length) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    length = 0;
    if (name.size() >= 2 && separator(name[0]) && separator(name[1])) {
        // \\server\share\: the root takes the server and the share.
        size_t at = 2;
        for (int part = 0; part < 2 && at <= name.size(); ++part) {
            while (at < name.size() && !separator(name[at])) ++at;
            if (at < name.size()) ++at;
        }
        length = at;
        std::string root = name.substr(0, length);
        for (char& c : root)
            if (c == '/') c = '\\';
        if (!separator(root.back())) root += '\\';
        return root;
    }
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        length = name.size() >= 3 && separator(name[2]) ? 3 : 2;
        return name.substr(0, 2) + (length == 3 ? "\\" : "");
    }
    if (!name.empty() && separator(name[0])) {
        length = 1;
        return "\\";
    }
    return "";
}

FileSystem& SystemFileSystem() {
    static Win32FileSystem system;
    return system;
}
