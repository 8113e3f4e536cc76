// A disk that stays bad: from the n-th write on every write fails, through
// the run and through each start after it. Whatever n, the run either
// completes, is undone, or keeps its journal; a start on the still bad disk
// changes nothing and keeps what it found; once the disk is mended, the next
// start leaves the turn processed exactly once.
#include <gtest/gtest.h>

#include "gamewriter/GameGenerator.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"

namespace {

const std::string kJournalPath = "/w/GAME/FARSPAN.JNL";

TEST(BadDisk, EveryWriteFailingFromTheNthOnNeverLeavesAHalfTurn) {
    const GameImage image = GenerateGame(5).image;
    MemoryFileSystem clean;
    LoadImage(clean, image);
    const MemorySnapshot before = GameState(clean);
    PlayTurn(clean, image.randoms);
    const MemorySnapshot after = GameState(clean);
    const int64_t writes = clean.Count(MemoryFileSystem::Operation::Write);
    ASSERT_GT(writes, 0);

    int undone = 0, kept = 0;
    for (int64_t n = 1; n <= writes + 1; ++n) {
        SCOPED_TRACE(n);
        MemoryFileSystem fs;
        LoadImage(fs, image);
        fs.FailFrom(MemoryFileSystem::Operation::Write, n, {DosError::DeviceIo, "Input/output error"});
        const MemoryTurn first = PlayTurn(fs, image.randoms);
        const MemorySnapshot left = GameState(fs);
        switch (first.status) {
            case 0:
                EXPECT_EQ(left, after);
                EXPECT_FALSE(fs.Exists(kJournalPath));
                continue;  // nothing failed that the run needed
            case 3:
                ++undone;
                EXPECT_EQ(left, before) << Joined(first.console);
                EXPECT_FALSE(fs.Exists(kJournalPath));
                break;
            case 5:
                ++kept;
                EXPECT_TRUE(fs.Exists(kJournalPath)) << Joined(first.console);
                break;
            default:
                ADD_FAILURE() << "status " << first.status << Joined(first.console);
                continue;
        }
        // The disk is still bad: the next start changes nothing.
        const MemoryTurn again = PlayTurn(fs, image.randoms);
        EXPECT_EQ(again.status, first.status) << Joined(again.console);
        EXPECT_EQ(GameState(fs), left);
        // Mended: the turn is processed once, by the run or by recovery.
        fs.ClearFaults();
        const MemoryTurn mended = PlayTurn(fs, image.randoms);
        EXPECT_EQ(mended.status, 0) << Joined(mended.console);
        if (first.status == 5) {
            EXPECT_EQ(LineAfterPath(mended), RecoveryText::kCompleted);
        }
        EXPECT_EQ(GameState(fs), after);
        EXPECT_FALSE(fs.Exists(kJournalPath));
    }
    // Both kinds of end were met: before the commit point and after it.
    EXPECT_GT(undone, 0);
    EXPECT_GT(kept, 0);
}

TEST(BadDisk, AFaultFromTheNthCallFailsEveryLaterCallUntilCleared) {
    MemoryFileSystem fs;
    fs.AddFile("/f", {1, 2, 3});
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(fs.Open("/f", OpenFor::ReadWrite, file));
    fs.FailFrom(MemoryFileSystem::Operation::Read, 2, {DosError::DiskMediaError, "media"});
    uint8_t byte = 0;
    const int expected[] = {DosError::None, DosError::DiskMediaError, DosError::DiskMediaError,
                            DosError::DiskMediaError};
    for (const int dos : expected) EXPECT_EQ(file->ReadAt(0, &byte, 1).dos, dos);
    // The other kinds are not touched, and a single fault stays single.
    EXPECT_FALSE(file->WriteAt(0, &byte, 1));
    fs.ClearFaults();
    EXPECT_FALSE(file->ReadAt(0, &byte, 1));
    fs.FailAt(MemoryFileSystem::Operation::Read, 1, {DosError::DiskMediaError, "media"});
    EXPECT_EQ(file->ReadAt(0, &byte, 1).dos, DosError::DiskMediaError);
    EXPECT_FALSE(file->ReadAt(0, &byte, 1));
}

}  // namespace
