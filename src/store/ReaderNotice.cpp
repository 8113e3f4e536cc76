/*
 * Asks the game's lock and then its journal whether a run is going on or was interrupted, and
 * turns the answer into one fixed line, empty when there is nothing to report. The first lookup
 * that fails or settles the matter ends the search.
 */
#include "store/ReaderNotice.h"

#include "store/GameLock.h"
#include "store/Recovery.h"

RunNotice NoticeOfRun(const GameFiles& game) {
    // The lock decides first: a journal may be the running run's own.
    LockState state = LockState::Free;
    std::string lock, journal;
    if (game.Find(kLockFileName, lock) || GameLock::Query(game.System(), lock, state))
        return RunNotice::NotChecked;
    if (state == LockState::Held) return RunNotice::InProgress;
    bool awaits = false;
    // A journal that is there but cannot be opened still counts as awaiting recovery; only a
    // failed lookup or status look gives NotChecked.
    if (game.Find(kJournalFileName, journal) || InterruptedRunAwaits(game.System(), journal, awaits))
        return RunNotice::NotChecked;
    return awaits ? RunNotice::AwaitsRecovery : RunNotice::None;
}

std::string NoticeLine(RunNotice notice) {
    switch (notice) {
        case RunNotice::None:
            return "";
        case RunNotice::InProgress:
            return LockText::kRunInProgress;
        case RunNotice::AwaitsRecovery:
            return RecoveryText::kAwaits;
        case RunNotice::NotChecked:
            return ReaderText::kNotChecked;
    }
    return "";
}

std::string ReaderNotice(const GameFiles& game) {
    return NoticeLine(NoticeOfRun(game));
}
