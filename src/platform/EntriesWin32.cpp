// Whether this process may write a file on Windows: the file's read-only
// attribute, as the host's own programs see it (access lists are left to the
// open itself).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/Entries.h"
#include "platform/Win32.h"

bool WritableByThisProcess(const std::string& nativePath) {
    const DWORD attributes = GetFileAttributesW(WideApiPath(nativePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}
