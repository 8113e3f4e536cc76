// The one rendering of the file-failure and stop events into log lines.
#include "core/LineSink.h"

#include "core/Abort.h"
#include "core/NumberText.h"

std::string FileFailureLine(const FileFailure& failure) {
    const char* verb = failure.access == FileFailure::Access::Opening   ? "opening"
                       : failure.access == FileFailure::Access::Reading ? "reading"
                                                                        : "writing";
    return std::string("    ==> ERROR ") + verb + " " + failure.fileName +
           "     ERR:" + NumberText(failure.dos);
}

std::vector<std::string> RunStopLines(const RunStop& stop) {
    // A run the lock refused says so in its one line; one without a log
    // has a block of its own on the console.
    if (stop.kind == StopKind::GameLocked) return stop.reason;
    std::vector<std::string> lines = {"Farspan Error:"};
    if (stop.kind == StopKind::NoLog) {
        lines.insert(lines.end(), stop.reason.begin(), stop.reason.end());
        lines.push_back("");
        return lines;
    }
    lines.push_back(kErrorRule);
    lines.insert(lines.end(), stop.reason.begin(), stop.reason.end());
    lines.push_back(kErrorRule);
    lines.push_back("Aborting program.");
    return lines;
}

void LineSink::Report(const FileFailure& failure) {
    Line(FileFailureLine(failure));
}

void LineSink::Report(const RunStop& stop) {
    for (const std::string& line : RunStopLines(stop)) Line(line);
}
