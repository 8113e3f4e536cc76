#include "store/ReaderNotice.h"

#include "store/GameLock.h"
#include "store/Recovery.h"

std::string ReaderNotice(const GameFiles& game) {
    LockState state = LockState::Free;
    if (!GameLock::Query(game.System(), game.PathOf(kLockFileName), state) && state == LockState::Held)
        return LockText::kRunInProgress;
    if (InterruptedRunAwaits(game.System(), game.PathOf(kJournalFileName))) return RecoveryText::kAwaits;
    return "";
}
