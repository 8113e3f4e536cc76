// fsstatus and the run on games of the memory file system, for what a test's
// own disk cannot show (files this process may not write): what fsstatus says
// of an interrupted run or of a processed turn, the run that follows does.
#include <gtest/gtest.h>

#include <functional>

#include "gamewriter/GameGenerator.h"
#include "gamewriter/HostStep.h"
#include "main/Phases.h"
#include "status/Gather.h"
#include "store/Journal.h"
#include "support/TurnFixture.h"
#include "testkit/JournalBytes.h"

namespace {

// The game with the journal of its turn killed past the commit point, the
// files not yet all written.
void KillPastTheCommitPoint(MemoryFileSystem& fs, const GameImage& image) {
    for (int64_t n = 1;; ++n) {
        MemoryFileSystem killed;
        LoadImage(killed, image);
        killed.KillAtChange(n);
        const MemoryTurn turn = PlayTurn(killed, image.randoms);
        ASSERT_TRUE(turn.killed) << "no kill left a committed journal";
        killed.Revive();
        if (!killed.Exists("/w/GAME/FARSPAN.JNL") ||
            JournalStateOf(killed.Contents("/w/GAME/FARSPAN.JNL")) != JournalState::Committed)
            continue;
        for (const auto& [path, entry] : killed.Snapshot()) {
            if (entry.kind == EntryKind::Directory) {
                if (!fs.Exists(path)) fs.AddDirectory(path);
            } else if (entry.kind == EntryKind::Regular) {
                fs.AddFile(path, entry.bytes, entry.mode);
            }
        }
        return;
    }
}

}  // namespace

TEST(StatusStory, ARecoveryThatCannotWriteAFileIsAStopAndTheRunKeepsTheJournal) {
    // SHIP.HST, which the recovery must complete, may not be written: the
    // dry run's recovery is refused the file as the run's is, fsstatus says
    // STOP and points to it first, and the run ends with status 5. Writable,
    // both complete.
    const GameImage image = GenerateGame(5).image;
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        MemoryFileSystem fs("/w");
        KillPastTheCommitPoint(fs, image);
        if (!writable) fs.SetMode("/w/GAME/SHIP.HST", 0444);
        const GameStatus s = GatherStatus({fs, "/w", "GAME", std::nullopt}, FarspanPhases());
        const MemoryTurn turn = PlayTurn(fs, image.randoms);
        if (writable) {
            EXPECT_FALSE(s.stopReason) << *s.stopReason;
            EXPECT_EQ(s.notice, "An interrupted farspan run awaits recovery: run farspan.");
            EXPECT_EQ(turn.status, 0) << Joined(turn.console);
        } else {
            ASSERT_TRUE(s.stopReason);
            EXPECT_EQ(*s.stopReason, "An interrupted run could not be recovered: its journal is kept.");
            EXPECT_EQ(s.notice,
                      "An interrupted farspan run cannot be recovered as the game stands: see its STOP under "
                      "Checks.");
            const bool named = std::any_of(s.checks.begin(), s.checks.end(), [](const Check& c) {
                return c.stops && c.text.find("writing SHIP.HST failed (ERR 70") != std::string::npos;
            });
            EXPECT_TRUE(named);
            EXPECT_EQ(turn.status, 5) << Joined(turn.console);
            EXPECT_TRUE(fs.Exists("/w/GAME/FARSPAN.JNL"));
        }
    }
}

TEST(StatusStory, AfterARunKilledPastItsCommitPointTheOrdersAreAsThatRunMetThem) {
    // fsstatus before the run and after it was killed past its commit point
    // (at every such kill): the same orders with the same outcomes, each
    // said to be the interrupted run's, which the next run completes.
    const GameImage image = GenerateGame(5).image;
    MemoryFileSystem fresh("/w");
    LoadImage(fresh, image);
    const GameStatus before = GatherStatus({fresh, "/w", "GAME", std::nullopt}, FarspanPhases());
    ASSERT_FALSE(before.orders.empty());
    int killedPast = 0;
    for (int64_t n = 1;; ++n) {
        MemoryFileSystem fs("/w");
        LoadImage(fs, image);
        fs.KillAtChange(n);
        if (!PlayTurn(fs, image.randoms).killed) break;
        fs.Revive();
        if (!fs.Exists("/w/GAME/FARSPAN.JNL") ||
            JournalStateOf(fs.Contents("/w/GAME/FARSPAN.JNL")) != JournalState::Committed)
            continue;
        ++killedPast;
        const GameStatus after = GatherStatus({fs, "/w", "GAME", std::nullopt}, FarspanPhases());
        ASSERT_EQ(after.orders.size(), before.orders.size()) << "change " << n;
        for (size_t i = 0; i < before.orders.size(); ++i) {
            EXPECT_EQ(after.orders[i].ship, before.orders[i].ship) << "change " << n;
            EXPECT_EQ(
                after.orders[i].outcome,
                before.orders[i].outcome +
                    " (by the interrupted run, which the next run completes; this turn is not processed "
                    "again)")
                << "change " << n;
        }
    }
    EXPECT_GT(killedPast, 0);
}

TEST(StatusStory, OnAProcessedTurnFsstatusStopsWhereTheRunStopsAndNamesTheTurn) {
    // The turn processed once, NEXTTURN.HST of turn 23 there; then each
    // state: fsstatus's next run stops exactly when the run that follows does.
    const GameImage image = GenerateGame(5).image;
    const std::vector<uint8_t> stamp23 = {'0', '1', '-', '0', '3', '-', '2', '0', '2', '7',
                                          '1', '2', ':', '0', '0', ':', '0', '0', 23,  0};
    struct Case {
        const char* name;
        std::function<void(MemoryFileSystem&)> then;
        bool stops;
        int hostTurn = 23;  // fsstatus's; 0: none
    };
    const Case cases[] = {
        {"nothing changed", [](MemoryFileSystem&) {}, false},
        {"a second spelling of SHIP.HST", [](MemoryFileSystem& fs) { fs.AddFile("/w/GAME/ship.hst", {1}); },
         true},
        {"a second spelling of NEXTTURN.HST",
         [&](MemoryFileSystem& fs) { fs.AddFile("/w/GAME/nextturn.hst", stamp23); }, true},
        {"NEXTTURN.HST a directory",
         [](MemoryFileSystem& fs) {
             ASSERT_FALSE(fs.Unlink("/w/GAME/NEXTTURN.HST"));
             fs.AddDirectory("/w/GAME/NEXTTURN.HST");
         },
         true, 0},
        {"NEXTTURN.HST a FIFO",
         [](MemoryFileSystem& fs) {
             ASSERT_FALSE(fs.Unlink("/w/GAME/NEXTTURN.HST"));
             fs.AddFifo("/w/GAME/NEXTTURN.HST");
         },
         true, 0},
        {"no PLANET.NM", [](MemoryFileSystem& fs) { ASSERT_FALSE(fs.Unlink("/w/PLANET.NM")); }, true},
        {"no FSCONFIG.HST", [](MemoryFileSystem& fs) { ASSERT_FALSE(fs.Unlink("/w/GAME/FSCONFIG.HST")); },
         true},
        {"a damaged FARSPAN.LST",
         [](MemoryFileSystem& fs) {
             fs.AddFile("/w/GAME/FARSPAN.LST", {1, 2});
         },
         false},
        {"the host's next turn",
         [](MemoryFileSystem& fs) { ASSERT_FALSE(StepHost(GameFiles(fs, "/w", "GAME", "GAME\\"))); }, false,
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs("/w");
        LoadImage(fs, image);
        fs.AddFile("/w/GAME/NEXTTURN.HST", stamp23);
        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        c.then(fs);
        if (HasFatalFailure()) return;
        const GameStatus s = GatherStatus({fs, "/w", "GAME", std::nullopt}, FarspanPhases());
        EXPECT_EQ(s.stopReason.has_value(), c.stops) << s.stopReason.value_or("");
        EXPECT_EQ(s.hostTurn.value_or(0), c.hostTurn);
        const MemoryTurn turn = PlayTurn(fs, image.randoms);
        EXPECT_EQ(turn.status != 0, c.stops) << Joined(turn.console);
    }
}
