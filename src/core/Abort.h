// The orderly ends of a run after an error. FatalAbort reports the stop (its
// block of lines) and throws RunAborted; the program catches it at the top,
// where every file has been closed by its owner, and ends with exit status 1.
#pragma once
#include <string>

#include "core/LineSink.h"

struct RunAborted {};

// A read or write of a game file failed: its error line is printed, and the
// run stops and is undone.
struct RunFailed {};

// A file error that no handler of the run covers (the message files). The
// program reports it in one line and ends with exit status 3.
struct UnhandledFileError {
    std::string fileName;
    int errorNumber;
};

// The text of that one line.
std::string UnhandledFileErrorLine(const UnhandledFileError& error);

[[noreturn]] void FatalAbort(LineSink& log, const RunStop& stop);
[[noreturn]] void AbortOnOpenFailure(LineSink& log, const std::string& fileName);

inline const char* const kErrorRule = "----------------------------";
