#include "platform/System.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

namespace {

// Writes the bytes whole to standard output; a failed write is the end of them.
void WriteOut(const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the run goes on without its console
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The console's piece: a static buffer, so that holding a line never needs
// memory, and a fatal signal's handler can still write it out.
char consolePiece[kConsolePieceSize];
volatile size_t consoleHeld = 0;
int consoleIsTerminal = -1;  // -1: not looked at yet

}  // namespace

void ConsoleWriteLine(const std::string& line) {
    std::string out = line + "\n";
    WriteOut(out.data(), out.size());
}

void ConsoleQueueLine(const std::string& line) {
    if (consoleIsTerminal < 0) consoleIsTerminal = ::isatty(STDOUT_FILENO) ? 1 : 0;
    const size_t n = line.size() + 1;
    if (consoleIsTerminal == 1 || n > kConsolePieceSize) {
        ConsoleFlush();
        ConsoleWriteLine(line);
        return;
    }
    if (consoleHeld + n > kConsolePieceSize) ConsoleFlush();
    std::memcpy(consolePiece + consoleHeld, line.data(), line.size());
    consolePiece[consoleHeld + line.size()] = '\n';
    consoleHeld = consoleHeld + n;
}

void ConsoleFlush() {
    const size_t held = consoleHeld;
    consoleHeld = 0;
    WriteOut(consolePiece, held);
}

void ConsoleWriteText(const std::string& line) {
    ConsoleWriteLine(line);
}

int64_t SecondsSinceMidnight() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::string LocalDateTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

int64_t FreeMemoryBytes() {
    long pages = ::sysconf(_SC_AVPHYS_PAGES);
    long size = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell.
    if (pages < 0 || size < 0) return 0;
    return static_cast<int64_t>(pages) * static_cast<int64_t>(size);
}

void TreatFileSizeLimitAsDiskFull() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starting at 1 skips the program's name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return arguments;
}
