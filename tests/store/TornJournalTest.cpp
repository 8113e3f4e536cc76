// A power loss that tears the journal inside its writes, before their sync:
// whatever prefix or subset of its sectors reached the disk, the next start
// finds no committed run in it and the game is as it was; only the journal
// whole is completed.
#include <gtest/gtest.h>

#include "store/Recovery.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"

namespace {

// Records rewritten in two files, none created: nothing syncs the journal
// before its commit record is written.
FsError Script(FileSystem& f) {
    for (int n = 0; n < 40; n += 2) {
        if (FsError e = TryWrite(f, "/game/SHIP.HST", 2 + 107 * n, Bytes(107, static_cast<uint8_t>(n + 1))))
            return e;
    }
    return TryWrite(f, "/game/SHIPXY.HST", 8 * 9, Bytes(8, 0x55));
}

// Runs the script and commits; false when killed on the way.
bool Play(MemoryFileSystem& fs) {
    try {
        Transaction t(fs, kJournal);
        if (t.Begin()) return true;
        if (Script(t)) {
            DropError(t.Abandon());
            return true;
        }
        if (t.Commit().ok()) t.Close();
        return true;
    } catch (const SimulatedKill&) {
        return false;
    }
}

// The first change whose kill leaves the journal committed when nothing is
// lost: the journal's sync, its writes done and not yet durable.
int64_t TheJournalsSync() {
    for (int64_t n = 1; n < 200; ++n) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.KillAtChange(n);
        if (Play(fs)) break;
        fs.Revive();
        if (RecoverInterruptedRun(fs, kJournal).outcome == RecoveryResult::Outcome::Completed) return n;
    }
    return 0;
}

TEST(TornJournal, AJournalTornInsideItsWritesIsNotCommittedAndTheGameStaysAsBefore) {
    const int64_t sync = TheJournalsSync();
    ASSERT_GT(sync, 0);
    MemoryFileSystem before, after;
    SetUpGame(before);
    SetUpGame(after);
    ASSERT_FALSE(Script(after));
    std::vector<uint8_t> whole;
    {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.KillAtChange(sync);
        Play(fs);
        whole = fs.Contents(kJournal);
    }
    const size_t sectors = (whole.size() + kMemorySector - 1) / kMemorySector;
    ASSERT_GE(sectors, 4u) << "the journal must span sectors to tear inside";

    // The list's write torn after each of its sectors (the commit record's
    // write lost), and seeded subsets of both writes' sectors.
    std::vector<PowerLoss> losses;
    for (size_t s = 1; s < sectors; ++s) losses.push_back({PowerLoss::Keep::Prefix, 0, 0, s});
    // A mask's bits past the journal's two writes only seed the tear.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        losses.push_back({PowerLoss::Keep::RandomSubset, 0, seed, 0, true});
        losses.push_back({PowerLoss::Keep::Mask, 0, 0b10 | seed << 8, 0, true});  // the commit record kept
    }
    int torn = 0;
    for (size_t k = 0; k < losses.size(); ++k) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.KillAtChange(sync);
        Play(fs);
        fs.LosePower(losses[k]);
        const bool intact = fs.Contents(kJournal) == whole;
        torn += intact ? 0 : 1;
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        MemorySnapshot now = fs.Snapshot();
        EXPECT_FALSE(fs.Exists(kJournal)) << k;
        now.erase(kJournal);
        if (intact) {
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Completed) << k;
            EXPECT_EQ(now, after.Snapshot()) << k;
        } else {
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Undone) << "loss " << k;
            EXPECT_EQ(now, before.Snapshot()) << "loss " << k;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(torn, static_cast<int>(sectors));
}

}  // namespace
