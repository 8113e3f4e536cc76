// Console, clock and memory of the machine the program runs on.
#pragma once
#include <cstdint>
#include <string>

// Writes one line to standard output; write errors are ignored.
void ConsoleWriteLine(const std::string& line);

// Seconds since local midnight, for seeding the run's random generator.
int64_t SecondsSinceMidnight();

// Available physical memory in bytes.
int64_t FreeMemoryBytes();

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail with
// "disk full" like any other full disk, instead of ending the program by the
// signal the system sends for it.
void TreatFileSizeLimitAsDiskFull();
