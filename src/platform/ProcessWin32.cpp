// The process on Windows: missing standard handles stand on the NUL device,
// and the console's control events are the stop signals: Ctrl+C and Ctrl+Break
// as SIGINT, closing the console window as SIGHUP, logoff and shutdown as
// SIGTERM. Nothing here ends the program by itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>

#include "platform/Process.h"

namespace {

// Windows has no hangup signal of its own; the number is Linux's.
constexpr int kHangup = 1;

volatile LONG stopSignal = 0;

void Note(int signal) {
    InterlockedCompareExchange(&stopSignal, signal, 0);
}

BOOL WINAPI NoteControlEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            Note(SIGINT);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            Note(event == CTRL_CLOSE_EVENT ? kHangup : SIGTERM);
            // Windows ends the process when this returns, and at the latest
            // about five seconds after the event: the run has until then to
            // reach its next safe point and end by itself.
            Sleep(4500);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void PrepareProcess() {
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (DWORD kind : kinds) {
        HANDLE h = GetStdHandle(kind);
        if (h != nullptr && h != INVALID_HANDLE_VALUE) continue;
        // A missing handle reads nothing and swallows what is written, as a
        // closed descriptor on /dev/null does on Linux.
        HANDLE nul = CreateFileW(L"NUL", kind == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (nul != INVALID_HANDLE_VALUE) SetStdHandle(kind, nul);
    }
}

void CatchStopSignals() {
    SetConsoleCtrlHandler(NoteControlEvent, TRUE);
}

int StopSignalReceived() {
    return static_cast<int>(stopSignal);
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case kHangup:
            return "SIGHUP";
        default:
            return "a signal";
    }
}
