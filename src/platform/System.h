// Console, clock and memory of the machine the program runs on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes one line to standard output; write errors are ignored.
void ConsoleWriteLine(const std::string& line);

// A run's report on the console, in pieces: ConsoleQueueLine holds each line
// in a static buffer of kConsolePieceSize bytes and writes the buffer when the
// next line would not fit; ConsoleFlush writes out what it holds. To a
// terminal each line goes out as it comes. Write errors are ignored.
constexpr size_t kConsolePieceSize = 8192;
void ConsoleQueueLine(const std::string& line);
void ConsoleFlush();

// Writes one line of the programs' own UTF-8 text (a path in any language) to
// standard output: on a Windows console through the wide console call, so
// that it shows whatever the console's code page; elsewhere its bytes as
// ConsoleWriteLine writes them.
void ConsoleWriteText(const std::string& line);

// Seconds since local midnight, for seeding the run's random generator.
int64_t SecondsSinceMidnight();

// The local date and time, as the programs print when a run ran:
// "2026-12-21 12:34:56".
std::string LocalDateTimeText();

// Available physical memory in bytes.
int64_t FreeMemoryBytes();

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail with
// "disk full" like any other full disk, instead of ending the program by the
// signal the system sends for it.
void TreatFileSizeLimitAsDiskFull();

// The program's arguments after its name, in UTF-8: argv itself on POSIX; on
// Windows the wide command line (GetCommandLineW) split by the C runtime's
// rules, so that a game directory named in any language arrives whole.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

// The first of them, empty when there is none: the game directory.
inline std::string FirstProgramArgument(int argc, const char* const* argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    return arguments.empty() ? std::string() : arguments.front();
}
