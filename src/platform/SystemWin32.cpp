// Console, clock and memory on Windows: lines end in CR LF on the console as in
// the log, the clock is the local time of day, free memory is the available
// physical memory.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/System.h"
#include "platform/Win32.h"

namespace {

// Writes the bytes whole to standard output; a failed write is the end of them.
void WriteOut(const char* p, size_t left) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // No standard output (a closed or invalid handle): the run goes on without its console.
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    while (left > 0) {
        DWORD n = 0;
        if (!WriteFile(out, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) return;
        p += n;
        left -= n;
    }
}

// The console's piece: a static buffer, so that holding a line never needs
// memory, and a fatal signal's handler can still write it out.
char consolePiece[kConsolePieceSize];
volatile size_t consoleHeld = 0;
int consoleIsTerminal = -1;  // -1: not looked at yet

bool StandardOutputIsConsole() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode);
}

}  // namespace

void ConsoleWriteLine(const std::string& line) {
    const std::string text = line + "\r\n";
    WriteOut(text.data(), text.size());
}

void ConsoleQueueLine(const std::string& line) {
    if (consoleIsTerminal < 0) consoleIsTerminal = StandardOutputIsConsole() ? 1 : 0;
    const size_t n = line.size() + 2;
    if (consoleIsTerminal == 1 || n > kConsolePieceSize) {
        ConsoleFlush();
        ConsoleWriteLine(line);
        return;
    }
    if (consoleHeld + n > kConsolePieceSize) ConsoleFlush();
    std::memcpy(consolePiece + consoleHeld, line.data(), line.size());
    consolePiece[consoleHeld + line.size()] = '\r';
    consolePiece[consoleHeld + line.size() + 1] = '\n';
    consoleHeld = consoleHeld + n;
}

void ConsoleFlush() {
    const size_t held = consoleHeld;
    consoleHeld = 0;
    WriteOut(consolePiece, held);
}

void ConsoleWriteText(const std::string& line) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
        ConsoleWriteLine(line);  // a file or a pipe takes the UTF-8 bytes
        return;
    }
    const std::wstring text = WideFromUtf8(line) + L"\r\n";
    const wchar_t* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        DWORD n = 0;
        if (!WriteConsoleW(out, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) return;
        p += n;
        left -= n;
    }
}

int64_t SecondsSinceMidnight() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

std::string LocalDateTimeText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(now.wYear),
                  static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay),
                  static_cast<unsigned>(now.wHour), static_cast<unsigned>(now.wMinute),
                  static_cast<unsigned>(now.wSecond));
    return text;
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

std::vector<std::string> SplitCommandLine(const std::wstring& line) {
    std::vector<std::string> words;
    size_t at = 0;
    // The program's name: up to the next quote when quoted, else to a blank.
    std::wstring name;
    if (at < line.size() && line[at] == L'"') {
        ++at;
        while (at < line.size() && line[at] != L'"') name += line[at++];
        if (at < line.size()) ++at;
    } else {
        while (at < line.size() && line[at] != L' ' && line[at] != L'\t') name += line[at++];
    }
    words.push_back(Utf8FromWide(name));
    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t')) ++at;
        if (at >= line.size()) break;
        std::wstring word;
        bool quoted = false;
        while (at < line.size()) {
            const wchar_t c = line[at];
            if (!quoted && (c == L' ' || c == L'\t')) break;
            if (c == L'\\') {
                size_t backslashes = 0;
                while (at < line.size() && line[at] == L'\\') ++backslashes, ++at;
                if (at < line.size() && line[at] == L'"') {
                    word.append(backslashes / 2, L'\\');
                    if (backslashes % 2 == 1) {
                        word += L'"';
                        ++at;
                    }
                } else {
                    word.append(backslashes, L'\\');
                }
                continue;
            }
            if (c == L'"') {
                if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    word += L'"';
                    at += 2;
                    continue;
                }
                quoted = !quoted;
                ++at;
                continue;
            }
            word += c;
            ++at;
        }
        words.push_back(Utf8FromWide(word));
    }
    return words;
}

std::vector<std::string> ProgramArguments(int, const char* const*) {
    std::vector<std::string> words = SplitCommandLine(GetCommandLineW());
    words.erase(words.begin());
    return words;
}
