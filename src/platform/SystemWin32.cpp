// Console, clock and memory on Windows: lines end in CR LF on the console as in
// the log, the clock is the local time of day, free memory is the available
// physical memory.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/System.h"

void ConsoleWriteLine(const std::string& line) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // No standard output (a closed or invalid handle): the run goes on without its console.
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\r\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        DWORD n = 0;
        if (!WriteFile(out, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) return;
        p += n;
        left -= n;
    }
}

int64_t SecondsSinceMidnight() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

int64_t FreeMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return static_cast<int64_t>(status.ullAvailPhys);
}

// Windows has no file size limit that a signal enforces: a write past the room
// there is fails as a full disk by itself.
void TreatFileSizeLimitAsDiskFull() {}
