/*
 * Words file errors and ends runs: an open failure becomes a stop naming the file, which
 * FatalAbort reports before its throw unwinds the run.
 */
#include "core/Abort.h"

#include "core/NumberText.h"

std::string UnhandledFileErrorLine(const UnhandledFileError& error) {
    return "Farspan stopped: unexpected error" + NumberText(error.errorNumber) + " on " + error.fileName;
}

void FatalAbort(LineSink& log, const RunStop& stop) {
    log.Report(stop);
    throw RunAborted{};
}

void AbortOnOpenFailure(LineSink& log, const std::string& fileName) {
    FatalAbort(log, {StopKind::CannotOpen, {"Unable to open '" + fileName + "'"}, fileName});
}
