#include "core/Abort.h"

#include "core/NumberText.h"

std::string UnhandledFileErrorLine(const UnhandledFileError& error) {
    return "Farspan stopped: unexpected error" + NumberText(error.errorNumber) + " on " + error.fileName;
}

void ErrorHeader(LineSink& log) {
    log.Line("Farspan Error:");
    log.Line(kErrorRule);
}

void FatalAbort(LineSink& log) {
    log.Line(kErrorRule);
    log.Line("Aborting program.");
    throw RunAborted{};
}

void AbortOnOpenFailure(LineSink& log, const std::string& fileName) {
    ErrorHeader(log);
    log.Line("Unable to open '" + fileName + "'");
    FatalAbort(log);
}
