// The power lost around the creation of files by a commit: whatever the disk
// kept of the unsynced changes, the next start finds the game as it was or
// as the run leaves it, never a created file without the journal that names
// it nor a journal gone before the files it created are there to stay.
#include <gtest/gtest.h>

#include "store/Recovery.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"

namespace {

struct Creating {
    const char* what;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> created;
    bool writesShips;
};

void Play(MemoryFileSystem& fs, const Creating& run) {
    try {
        Transaction t(fs, kJournal);
        if (t.Begin()) return;
        for (const auto& [path, bytes] : run.created) {
            if (TryWrite(t, path, 0, bytes, OpenFor::Create)) return;
        }
        if (run.writesShips && TryWrite(t, "/game/SHIP.HST", 2 + 107 * 4, Bytes(107, 0x5A))) return;
        if (t.Commit().ok()) t.Close();
    } catch (const SimulatedKill&) {
    }
}

TEST(CreationPowerLoss, EveryLossAtEveryChangeLeavesTheGameBeforeOrCompleted) {
    const Creating runs[] = {
        {"one file created", {{"/game/MESS.TMP", Bytes(40, 0xA1)}}, false},
        {"an empty file created", {{"/game/MESS.TMP", {}}}, false},
        {"two files created and one rewritten",
         {{"/game/MESS.TMP", Bytes(300, 0xA2)}, {"/game/MESSPNT.TMP", Bytes(10, 0xA3)}},
         true},
    };
    for (const Creating& run : runs) {
        MemoryFileSystem a, b;
        SetUpGame(a);
        SetUpGame(b);
        const MemorySnapshot before = a.Snapshot();
        Play(b, run);
        MemorySnapshot after = b.Snapshot();
        ASSERT_FALSE(b.Exists(kJournal)) << run.what;
        ASSERT_NE(after, before) << run.what;
        const int64_t changes = b.Changes();
        for (int64_t n = 1; n <= changes + 1; ++n) {
            size_t most = 0;
            {
                MemoryFileSystem probe;
                SetUpGame(probe);
                probe.KillAtChange(n);
                Play(probe, run);
                most = probe.MostUnsyncedChanges();
            }
            const std::vector<PowerLoss> losses = LossesFor(most, static_cast<uint64_t>(n) * 7919);
            for (size_t k = 0; k < losses.size(); ++k) {
                MemoryFileSystem fs;
                SetUpGame(fs);
                fs.KillAtChange(n);
                Play(fs, run);
                fs.LosePower(losses[k]);
                fs.ClearFaults();
                const std::string where =
                    std::string(run.what) + ", change " + std::to_string(n) + ", loss " + std::to_string(k);
                const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
                ASSERT_NE(r.outcome, RecoveryResult::Outcome::Failed) << where;
                MemorySnapshot now = fs.Snapshot();
                EXPECT_FALSE(fs.Exists(kJournal)) << where;
                now.erase(kJournal);
                EXPECT_TRUE(now == before || now == after) << where << ": neither before nor completed";
                if (r.outcome == RecoveryResult::Outcome::Undone) {
                    EXPECT_TRUE(now == before) << where;
                }
                if (HasFailure()) return;
            }
        }
    }
}

}  // namespace
