// The turn's context and its log on the console and in FARSPAN.LOG.
#include "turn/Run.h"

#include <algorithm>
#include <cstring>

#include "core/Abort.h"
#include "core/CommandLine.h"
#include "platform/System.h"

GameFiles TurnGameFiles(const Environment& env, const std::string& gameArgument) {
    return GameFiles(env.fileSystem, env.currentDirectory, gameArgument, GamePathFromArgument(gameArgument));
}

FsError TurnLog::Open(const GameFiles& files) {
    offset_ = 0;
    std::unique_ptr<FileHandle> opened;
    // Created or cut to nothing, never through a symbolic link: a log that
    // is a link is refused.
    const FsError error = files.Open("FARSPAN.LOG", OpenFor::Truncate, opened);
    if (error) return error;
    file_ = std::move(opened);
    return FsOk();
}

FsError TurnLog::Release(const GameFiles& files) {
    holding_ = false;
    std::vector<std::string> held = std::move(held_);
    held_.clear();
    if (const FsError error = Open(files)) return error;
    for (const std::string& line : held) Write(line);
    return FsOk();
}

void TurnLog::Drop() {
    holding_ = false;
    held_.clear();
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
        held_.push_back(text);
        return;
    }
    if (console_) console_(text);
    if (file_) {
        const std::string line = text + "\r\n";
        if (!file_->WriteAt(offset_, line.data(), line.size())) offset_ += static_cast<int64_t>(line.size());
    }
}

Run::Run(Environment& environment, GameFiles gameFiles)
    : env(environment),
      direct(std::move(gameFiles)),
      cache(direct.System()),
      session(direct, cache),
      files(direct.Through(environment.transaction ? session.Files() : direct.System())),
      log(environment.console, environment.listener),
      io(log, files),
      random(*environment.random) {}

int Run::NumberOfFarspans() const {
    return std::clamp<int>(config.NumberOfFarspans, 0, kMaxFarspans);
}

FsError Run::OpenMessageFile(const RunFile& file, OpenFor mode) {
    if (std::strcmp(file.name, MessagePointerFile.FileName()) == 0)
        return MessagePointerFile.Open(files, file.where, mode);
    return files.Open(file.name, mode, MessageTextFile, file.where);
}

bool Run::MessageFileOpen(const RunFile& file) const {
    if (std::strcmp(file.name, MessagePointerFile.FileName()) == 0) return MessagePointerFile.IsOpen();
    return MessageTextFile != nullptr;
}

void Run::WriteSlot(int n) {
    int64_t length = 0;
    if (n >= 1 && n <= kMaxFarspans && io.FarspanDatabaseLength(length)) {
        for (int64_t k = length / static_cast<int64_t>(sizeof(FarspanRecord)) + 1; k < n; ++k)
            io.WriteFarspanRecord(farspans[static_cast<int>(k)], static_cast<int>(k));
    }
    io.WriteFarspanRecord(farspans[n], n);
}
