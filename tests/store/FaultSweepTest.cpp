// A transaction swept with every fault the test file system has: killed at
// each change, the power lost at each change keeping every prefix and seeded
// random subsets of the unsynced changes, and each read, write and sync
// failing in turn. After the fault and the next start's recovery the files are
// the state before or the completed one, never anything else, and a run that
// recovery reports undone has left nothing behind to process twice.
#include <gtest/gtest.h>

#include "store/Recovery.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"

namespace {

// The run: records rewritten in two files, UFO.HST grown, a file created,
// AUXHOST2.INI cut shorter. Stops at the first error, as a run does.
FsError Script(FileSystem& f) {
    for (int n = 0; n < 30; n += 3) {
        if (FsError e = TryWrite(f, "/game/SHIP.HST", 2 + 107 * n, Bytes(107, static_cast<uint8_t>(n))))
            return e;
    }
    if (FsError e = TryWrite(f, "/game/SHIPXY.HST", 8 * 7, Bytes(8, 0x77))) return e;
    if (FsError e = TryWrite(f, "/game/UFO.HST", 78 * 40, Bytes(78 * 3, 0xA2))) return e;
    if (FsError e = TryWrite(f, "/game/MESS.TMP", 0, Bytes(25, 0xA3), OpenFor::Create)) return e;
    return TryWrite(f, "/game/AUXHOST2.INI", 0, Text("FARSPAN.EXE GAME\r\n"), OpenFor::Truncate);
}

struct States {
    MemorySnapshot before, after;
};

const States& Expected() {
    static const States states = [] {
        States s;
        MemoryFileSystem a, b;
        SetUpGame(a);
        s.before = a.Snapshot();
        SetUpGame(b);
        EXPECT_FALSE(Script(b));
        s.after = b.Snapshot();
        return s;
    }();
    return states;
}

// Plays the run on fs with its faults set; false when the program was killed.
bool Play(MemoryFileSystem& fs, CommitResult& result) {
    try {
        Transaction t(fs, kJournal);
        if (FsError e = t.Begin()) {
            result.outcome = CommitResult::Outcome::Undone;
            return true;
        }
        if (FsError e = Script(t)) {
            DropError(t.Abandon());
            result.outcome = CommitResult::Outcome::Undone;
            result.failure.error = e;
            return true;
        }
        result = t.Commit();
        if (result.ok()) t.Close();
        return true;
    } catch (const SimulatedKill&) {
        return false;
    }
}

// The next start: recovery, then the state must be one of the two; and a
// start that goes on to process the turn must find the state before.
void CheckAfterRecovery(MemoryFileSystem& fs, const std::string& what) {
    fs.ClearFaults();
    const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
    ASSERT_NE(r.outcome, RecoveryResult::Outcome::Failed) << what;
    ASSERT_NE(r.outcome, RecoveryResult::Outcome::FilesChanged) << what;
    MemorySnapshot now = fs.Snapshot();
    now.erase(kJournal);
    const bool before = now == Expected().before;
    const bool after = now == Expected().after;
    EXPECT_TRUE(before || after) << what << ": neither the state before nor the completed one";
    if (r.outcome == RecoveryResult::Outcome::Undone) {
        EXPECT_TRUE(before) << what << ": undone, yet changed";
    }
    if (r.outcome == RecoveryResult::Outcome::Completed) {
        EXPECT_TRUE(after) << what;
    }
    EXPECT_FALSE(fs.Exists(kJournal)) << what;
}

int64_t ChangesOfAWholeRun() {
    MemoryFileSystem fs;
    SetUpGame(fs);
    CommitResult result;
    Play(fs, result);
    return fs.Changes();
}

TEST(FaultSweep, KilledAtEveryChangeTheNextStartFindsBeforeOrCompleted) {
    const int64_t changes = ChangesOfAWholeRun();
    ASSERT_GT(changes, 10);
    for (int64_t n = 1; n <= changes + 1; ++n) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.KillAtChange(n);
        CommitResult result;
        const bool finished = Play(fs, result);
        EXPECT_EQ(finished, n > changes) << n;
        fs.Revive();
        CheckAfterRecovery(fs, "killed at change " + std::to_string(n));
    }
}

TEST(FaultSweep, PowerLostAtEveryChangeKeepingEveryPrefixAndRandomSubsets) {
    // Every prefix, also with the next write torn; every subset where a file
    // or directory holds at most six unsynced changes, seeded random subsets
    // beyond; seeded subsets with the lost writes torn.
    const int64_t changes = ChangesOfAWholeRun();
    for (int64_t n = 1; n <= changes + 1; ++n) {
        size_t most = 0;
        {
            MemoryFileSystem probe;
            SetUpGame(probe);
            probe.KillAtChange(n);
            CommitResult ignored;
            Play(probe, ignored);
            most = probe.MostUnsyncedChanges();
        }
        const std::vector<PowerLoss> losses = LossesFor(most, static_cast<uint64_t>(n) * 1000);
        for (size_t k = 0; k < losses.size(); ++k) {
            MemoryFileSystem fs;
            SetUpGame(fs);
            fs.KillAtChange(n);
            CommitResult result;
            Play(fs, result);
            fs.LosePower(losses[k]);
            CheckAfterRecovery(fs,
                               "power lost at change " + std::to_string(n) + ", loss " + std::to_string(k));
            if (HasFailure()) return;
        }
    }
}

TEST(FaultSweep, EachReadWriteAndSyncFailingInTurnUndoesOrIsCompletedNextStart) {
    // Errors a disk gives: input/output, disk full, permission denied.
    const FsError errors[] = {{DosError::DeviceIo, "Input/output error"},
                              {DosError::DiskFull, "No space left on device"},
                              {DosError::PermissionDenied, "Permission denied"}};
    for (auto operation : {MemoryFileSystem::Operation::Read, MemoryFileSystem::Operation::Write,
                           MemoryFileSystem::Operation::Sync, MemoryFileSystem::Operation::Open}) {
        for (const FsError& error : errors) {
            for (int64_t n = 1;; ++n) {
                MemoryFileSystem fs;
                SetUpGame(fs);
                fs.FailAt(operation, n, error);
                CommitResult result;
                Play(fs, result);
                const bool reached = fs.Count(operation) >= n;
                const std::string what = "operation " + std::to_string(static_cast<int>(operation)) +
                                         " failing at " + std::to_string(n);
                if (result.outcome == CommitResult::Outcome::Undone) {
                    MemorySnapshot now = fs.Snapshot();
                    now.erase(kJournal);
                    EXPECT_EQ(now, Expected().before) << what;
                }
                CheckAfterRecovery(fs, what);
                if (!reached) break;
            }
        }
    }
}

}  // namespace
