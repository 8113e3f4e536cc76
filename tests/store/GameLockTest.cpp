// The game's lock: one holder at a time, a second is refused at once with 55,
// a query sees it without taking it, and it dies with its holder.
#include <gtest/gtest.h>

#include "store/GameLock.h"
#include "store/ReaderNotice.h"
#include "support/TransactionFixture.h"

namespace {

const std::string kLock = "/game/FARSPAN.LCK";

TEST(GameLock, OneHolderAtATimeAndTheLockDiesWithItsHolder) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    LockState state = LockState::Held;
    ASSERT_FALSE(GameLock::Query(fs, kLock, state));
    EXPECT_EQ(state, LockState::Free);  // no lock file yet
    EXPECT_FALSE(fs.Exists(kLock));

    GameLock first, second;
    ASSERT_FALSE(first.Take(fs, kLock));
    EXPECT_EQ(second.Take(fs, kLock).dos, DosError::FileAlreadyOpen);
    ASSERT_FALSE(GameLock::Query(fs, kLock, state));
    EXPECT_EQ(state, LockState::Held);

    first.Release();
    ASSERT_FALSE(GameLock::Query(fs, kLock, state));
    EXPECT_EQ(state, LockState::Free);
    ASSERT_FALSE(second.Take(fs, kLock));

    fs.Revive();  // the holder's process is gone
    GameLock third;
    EXPECT_FALSE(third.Take(fs, kLock));
    EXPECT_TRUE(fs.Exists(kLock));  // the lock file stays
}

TEST(GameLock, TheLockFileIsNeverCreatedThroughASymbolicLink) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    fs.AddSymbolicLink(kLock, "/game/elsewhere");
    GameLock lock;
    EXPECT_EQ(lock.Take(fs, kLock).dos, DosError::PathFileAccess);
    EXPECT_FALSE(fs.Exists("/game/elsewhere"));
}

}  // namespace

namespace {

TEST(ReaderNotice, AReaderIsToldOfARunInProgressAndOfOneAwaitingRecovery) {
    // Nothing; a journal left behind; the lock held (it wins over the journal).
    MemoryFileSystem fs("/w");
    fs.AddDirectory("/w/GAME");
    const GameFiles game(fs, "/w", "GAME", "GAME\\");
    EXPECT_EQ(ReaderNotice(game), "");
    fs.AddFile("/w/GAME/FARSPAN.JNL", {});
    EXPECT_EQ(ReaderNotice(game), "An interrupted farspan run awaits recovery: run farspan.");
    GameLock lock;
    ASSERT_FALSE(lock.Take(fs, "/w/GAME/FARSPAN.LCK"));
    EXPECT_EQ(ReaderNotice(game), "A farspan run is in progress.");
    const MemorySnapshot before = fs.Snapshot();
    ReaderNotice(game);
    EXPECT_EQ(fs.Snapshot(), before);
}

TEST(ReaderNotice, AGameWhoseLockOrJournalCannotBeLookedUpCouldNotBeChecked) {
    // The n-th listing or status look fails, for every one the reader makes
    // (the lock's, then the journal's): the reader hears that the game could
    // not be checked, never that all is quiet.
    for (const auto operation : {MemoryFileSystem::Operation::List, MemoryFileSystem::Operation::Inspect}) {
        MemoryFileSystem probe("/w");
        probe.AddDirectory("/w/GAME");
        probe.AddFile("/w/GAME/FARSPAN.JNL", {});
        const GameFiles probed(probe, "/w", "GAME", "GAME\\");
        const int64_t start = probe.Count(operation);
        ASSERT_EQ(NoticeOfRun(probed), RunNotice::AwaitsRecovery);
        const int64_t calls = probe.Count(operation) - start;
        ASSERT_GE(calls, 2);
        for (int64_t n = 1; n <= calls; ++n) {
            MemoryFileSystem fs("/w");
            fs.AddDirectory("/w/GAME");
            fs.AddFile("/w/GAME/FARSPAN.JNL", {});
            const GameFiles game(fs, "/w", "GAME", "GAME\\");
            fs.FailAt(operation, n, {DosError::DeviceIo, "Input/output error"});
            EXPECT_EQ(ReaderNotice(game),
                      "The game could not be checked for a farspan run in progress or awaiting recovery.")
                << static_cast<int>(operation) << " " << n;
        }
    }
}

}  // namespace
