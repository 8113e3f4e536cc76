#include "store/ReaderNotice.h"

#include "store/GameLock.h"
#include "store/Recovery.h"

std::string ReaderNotice(const GameFiles& game) {
    LockState state = LockState::Free;
    std::string lock, journal;
    // A name that cannot be looked up gives no notice; the reader's own
    // look-ups meet the error.
    if (!game.Find(kLockFileName, lock) && !GameLock::Query(game.System(), lock, state) &&
        state == LockState::Held)
        return LockText::kRunInProgress;
    if (!game.Find(kJournalFileName, journal) && InterruptedRunAwaits(game.System(), journal))
        return RecoveryText::kAwaits;
    return "";
}
