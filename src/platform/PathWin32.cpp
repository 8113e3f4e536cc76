// DOS-style names on Windows: they are the system's own, so a name is joined to
// its base directory and handed on as it is; the file system itself ignores
// case, so no directory is searched.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <string>

#include "platform/Path.h"
#include "platform/Win32.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// C:\GAME, \\SERVER\SHARE\GAME and \GAME (the root of the current drive) stand
// on their own; C:GAME is taken from the current directory of drive C by the
// system itself.
bool StandsAlone(const std::string& name) {
    if (!name.empty() && IsSeparator(name[0])) return true;
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(WideApiPath(path).c_str());
}

}  // namespace

std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName) {
    std::string path;
    if (StandsAlone(dosName) || baseDirectory.empty()) {
        path = dosName;
    } else {
        path = baseDirectory;
        if (!IsSeparator(path.back())) path += '\\';
        path += dosName;
    }
    for (char& c : path)
        if (c == '/') c = '\\';
    return path.empty() ? "." : path;
}

bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName) {
    const DWORD attributes = AttributesOf(ResolveDosPath(baseDirectory, dosName));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& baseDirectory, const std::string& dosName) {
    return AttributesOf(ResolveDosPath(baseDirectory, dosName)) != INVALID_FILE_ATTRIBUTES;
}

std::string CurrentDirectory() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return ".";
    std::wstring buffer(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, buffer.data());
    if (got == 0 || got >= n) return ".";
    buffer.resize(got);
    return Utf8FromWide(buffer);
}
