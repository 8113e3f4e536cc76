#include "turn/Run.h"

#include <algorithm>

#include "platform/System.h"

int RunLog::Open(const std::string& posixPath) {
    const int error = file_.Open(posixPath, OpenMode::CreateTruncate);
    offset_ = 0;
    return error;
}

void RunLog::Line(const std::string& text) {
    if (console_) console_(text);
    if (file_.IsOpen()) {
        const std::string line = text + "\r\n";
        if (file_.WriteAt(offset_, line.data(), line.size()) == DosError::None)
            offset_ += static_cast<int64_t>(line.size());
    }
}

namespace {
RandomSource& ChooseRandom(Environment& env, std::unique_ptr<RandomSource>& own) {
    if (env.random != nullptr) return *env.random;
    own = std::make_unique<SeededRandom>(static_cast<uint64_t>(SecondsSinceMidnight()));
    return *own;
}
}  // namespace

Run::Run(Environment& environment)
    : ownRandom_(),
      env(environment),
      log(environment.console),
      io(log, environment.currentDirectory),
      random(ChooseRandom(environment, ownRandom_)) {}

int Run::NumberOfFarspans() const {
    return std::clamp<int>(config.NumberOfFarspans, 0, kMaxFarspans);
}
