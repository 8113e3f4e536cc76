// The game's lock: one holder at a time, a second is refused at once with 55,
// a query sees it without taking it, and it dies with its holder.
#include <gtest/gtest.h>

#include "TransactionFixture.h"
#include "store/GameLock.h"
#include "store/ReaderNotice.h"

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

}  // namespace
