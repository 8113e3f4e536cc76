// The turn's context and its log on the console and in FARSPAN.LOG.
#include "turn/Run.h"

#include <algorithm>

int TurnLog::Open(const std::string& posixPath) {
    const int error = file_.Open(posixPath, OpenMode::CreateTruncate);
    offset_ = 0;
    return error;
}

void TurnLog::Line(const std::string& text) {
    if (console_) console_(text);
    if (file_.IsOpen()) {
        const std::string line = text + "\r\n";
        if (file_.WriteAt(offset_, line.data(), line.size()) == DosError::None)
            offset_ += static_cast<int64_t>(line.size());
    }
}

Run::Run(Environment& environment)
    : env(environment),
      log(environment.console),
      io(log, environment.currentDirectory),
      random(*environment.random) {}

int Run::NumberOfFarspans() const {
    return std::clamp<int>(config.NumberOfFarspans, 0, kMaxFarspans);
}
