/*
 * Serves console, clock, memory and arguments on a POSIX system. The functions share no state and
 * report no errors: a failed write drops the rest of the line, and memory that cannot be told
 * counts as 0.
 */
#include "platform/System.h"

#include <unistd.h>

#include <csignal>
#include <ctime>

void ConsoleWriteLine(const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    size_t left = out.size();
    // write may take only part of the bytes, so the loop goes on from the first byte not yet
    // taken.
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) return;  // the run goes on without its console
        p += n;
        left -= static_cast<size_t>(n);
    }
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
