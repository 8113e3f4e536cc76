// The phases' context: the record files, the tables and the message files.
#include "turn/Run.h"

#include <algorithm>
#include <cstring>

// Sets up what the phases share, either on the driver's files and log or, through OwnStore, on a
// listing cache and a console log of its own; the phases use the same members both ways. Within
// OwnStore, listings must stay declared before direct, which is built on it.
struct Run::OwnStore {
    OwnStore(Environment& env, const GameFiles& gameFiles)
        : listings(gameFiles.System()),
          direct(gameFiles.Through(listings)),
          log(env.console, env.listener, env.consoleFlush) {}
    // The environment's file system, each directory listed once (until the
    // run creates, removes or renames a file).
    ListingCache listings;
    const GameFiles direct;
    TurnLog log;  // never opened: the console alone
};

Run::Run(const GameFiles& gameFiles, TurnLog& turnLog, RandomSource& dice)
    : files(gameFiles), log(turnLog), io(log, files), random(dice) {}

// own_ is declared before files and log in Run, so it exists when they are taken from it.
// environment.random must not be null.
Run::Run(Environment& environment, const GameFiles& gameFiles)
    : own_(std::make_unique<OwnStore>(environment, gameFiles)),
      files(own_->direct),
      log(own_->log),
      io(log, files),
      random(*environment.random) {}

// Defined here because unique_ptr can delete OwnStore only where its definition is known.
Run::~Run() = default;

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
        // The division drops a partial record: with 2 whole records and n = 5, slots 3 and 4 are
        // written here, then 5 below.
        for (int64_t k = length / static_cast<int64_t>(sizeof(FarspanRecord)) + 1; k < n; ++k)
            io.WriteFarspanRecord(farspans[static_cast<int>(k)], static_cast<int>(k));
    }
    io.WriteFarspanRecord(farspans[n], n);
}
