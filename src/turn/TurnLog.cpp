// The turn's log on the console and in FARSPAN.LOG.
#include "turn/TurnLog.h"

#include <cstring>
#include <utility>

#include "core/Abort.h"
#include "platform/Process.h"
#include "platform/System.h"

namespace {

// The log a fatal signal writes out: the one open log of the process.
TurnLog* openLog = nullptr;

#ifdef FARSPAN_COUNT_TRANSFERS
int64_t logWrites = 0;
#endif

}  // namespace

#ifdef FARSPAN_COUNT_TRANSFERS
int64_t TurnLog::Writes() {
    return logWrites;
}
#endif

TurnLog::TurnLog(std::function<void(const std::string&)> console, TurnListener* listener,
                 std::function<void()> consoleFlush)
    : console_(std::move(console)),
      listener_(listener),
      consoleFlush_(std::move(consoleFlush)),
      piece_(std::make_unique<char[]>(kLogPieceSize)) {}

TurnLog::~TurnLog() {
    Close();
    if (consoleFlush_) consoleFlush_();
}

FsError TurnLog::Open(const GameFiles& files) {
    Close();
    offset_ = 0;
    std::unique_ptr<FileHandle> opened;
    // Created or cut to nothing, never through a symbolic link: a log that
    // is a link is refused.
    const FsError error = files.Open("FARSPAN.LOG", OpenFor::Truncate, opened);
    if (error) return error;
    file_ = std::move(opened);
    openLog = this;
    FlushOnFatalSignal(FlushOnSignal);
    return FsOk();
}

void TurnLog::Close() {
    WritePiece();
    if (openLog == this) {
        openLog = nullptr;
        ForgetFatalFlush(FlushOnSignal);
    }
    file_.reset();
}

// The console first: a run whose console is held up has not written its log
// either.
void TurnLog::Flush() {
    if (consoleFlush_) consoleFlush_();
    WritePiece();
}

void TurnLog::FlushOnSignal() {
    if (openLog != nullptr) openLog->WritePiece();
}

FsError TurnLog::Release(const GameFiles& files) {
    holding_ = false;
    std::vector<std::string> held = std::move(heldLines_);
    heldLines_.clear();
    if (const FsError error = Open(files)) return error;
    for (const std::string& line : held) Write(line);
    return FsOk();
}

void TurnLog::Drop() {
    holding_ = false;
    heldLines_.clear();
}

void TurnLog::AfterFileError() {
    throw RunFailed{};
}

void TurnLog::Report(const TurnEvent& event) {
    if (listener_) listener_->Heard(event);
    for (const std::string& line : TurnLines(event)) Write(line);
}

void TurnLog::Write(const std::string& text) {
    if (holding_) {
        heldLines_.push_back(text);
        return;
    }
    if (console_) console_(text);
    if (!file_) return;
    const size_t n = text.size() + 2;
    if (held_ + n > kLogPieceSize) WritePiece();
    if (n > kLogPieceSize) {
#ifdef FARSPAN_COUNT_TRANSFERS
        ++logWrites;
#endif
        const std::string line = text + "\r\n";
        if (!file_->WriteAt(offset_, line.data(), line.size())) offset_ += static_cast<int64_t>(line.size());
        return;
    }
    std::memcpy(piece_.get() + held_, text.data(), text.size());
    piece_[held_ + text.size()] = '\r';
    piece_[held_ + text.size() + 1] = '\n';
    held_ += n;
}

// A piece the system refuses is lost, and the next is written in its place.
void TurnLog::WritePiece() {
    const size_t held = held_;
    held_ = 0;
    if (held == 0 || !file_) return;
#ifdef FARSPAN_COUNT_TRANSFERS
    ++logWrites;
#endif
    if (!file_->WriteAt(offset_, piece_.get(), held)) offset_ += static_cast<int64_t>(held);
}
