// Windows error codes, UTF-16 and long paths for the Win32 platform files.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/DosError.h"
#include "platform/Win32.h"

// Converts in two passes, the first to learn the size and the second to fill the string. Empty
// text returns early because the system call rejects a length of 0.
std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // The length is passed explicitly, so n counts no terminator and the string ends exactly where
    // the text does.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The same two passes in the other direction; text needs no terminator because length bounds it.
std::string Utf8FromWide(const wchar_t* text, size_t length) {
    if (length == 0) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), n, nullptr, nullptr);
    return narrow;
}

std::string Utf8FromWide(const std::wstring& text) {
    return Utf8FromWide(text.data(), text.size());
}

// Short paths come back with only their slashes turned. Longer ones are made absolute and
// prefixed, and if that fails the unprefixed path is returned, leaving the error to the call that
// uses it.
std::wstring WideApiPath(const std::string& path) {
    std::wstring wide = WideFromUtf8(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    // MAX_PATH is 260, so up to 247 characters need no prefix. A path that already has it must not
    // get a second one.
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    // The \\?\ form takes the path as it stands: no "." or "..", no relative
    // part, so the system makes it whole first.
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // With no buffer the call returns the size needed, terminator included.
    if (n == 0) return wide;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    // On success got excludes the terminator and is below n. A value of n or more means the path
    // outgrew the buffer between the calls.
    if (got == 0 || got >= n) return wide;
    full.resize(got);
    // A network path swaps its two leading backslashes for the UNC form: \\server\share\x becomes
    // \\?\UNC\server\share\x.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string ParentDirectory(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:NAME" lies in the current directory of drive C.
        if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
        return ".";
    }
    // The parent of "\NAME" is the root itself, so the separator stays.
    if (cut == 0) return path.substr(0, 1);
    // "C:\NAME" gives "C:\", not "C:", which would mean the drive's current directory.
    if (cut == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, cut);
}

int DosErrorFromWin32(uint32_t code, const std::string& path) {
    switch (code) {
        case ERROR_SUCCESS:
            return DosError::None;
        // Looks at the parent to tell a missing file from a missing directory: for C:\GAME\X the
        // answer is PathNotFound unless C:\GAME exists and is a directory. Without a path there is
        // nothing to look at.
        case ERROR_FILE_NOT_FOUND: {
            if (path.empty()) return DosError::FileNotFound;
            const DWORD attributes = GetFileAttributesW(WideApiPath(ParentDirectory(path)).c_str());
            const bool directory =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return directory ? DosError::FileNotFound : DosError::PathNotFound;
        }
        case ERROR_PATH_NOT_FOUND:
            return DosError::PathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return DosError::TooManyFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return DosError::PermissionDenied;
        case ERROR_INVALID_HANDLE:
            return DosError::BadFileNumber;
        case ERROR_NOT_READY:
            return DosError::DiskNotReady;
        case ERROR_CRC:
        case ERROR_SECTOR_NOT_FOUND:
            return DosError::DiskMediaError;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return DosError::DiskFull;
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return DosError::DeviceUnavailable;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return DosError::FileAlreadyExists;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return DosError::BadFileName;
        // An unlisted code still counts as a failure and never reads as None.
        default:
            return DosError::DeviceIo;
    }
}

std::string SystemErrorText(uint32_t code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast. IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are given.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || text == nullptr) return "Windows error " + std::to_string(code);
    // Copied before LocalFree releases the system's buffer.
    std::string words = Utf8FromWide(text, n);
    LocalFree(text);
    // System messages usually end with a line break; it goes first, so that the loop below turns
    // only inner breaks into blanks and the result is one line.
    while (!words.empty() && (words.back() == '\r' || words.back() == '\n' || words.back() == ' '))
        words.pop_back();
    for (char& c : words)
        if (c == '\r' || c == '\n') c = ' ';
    return words;
}
