// The end of an undo, after its commit: a commit cut short keeps the journal
// and the next --undo completes it; a journal that can neither be removed nor
// marked applied is said in the undo's own words, never the turn's.
#include <gtest/gtest.h>

#include "gamewriter/GameGenerator.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"
#include "testkit/JournalBytes.h"
#include "turn/Driver.h"

namespace {

const std::string kJournalPath = "/w/GAME/FARSPAN.JNL";

// A game and its state after one turn taken back: as before the turn, but
// for MESS.TMP, whose texts past the pointers stay as the turn left them.
struct Played {
    GameImage image;
    MemorySnapshot takenBack;
};

const Played& Game() {
    static const Played played = [] {
        Played p;
        p.image = GenerateGame(5).image;
        MemoryFileSystem fs;
        LoadImage(fs, p.image);
        p.takenBack = GameState(fs);
        PlayTurn(fs, p.image.randoms);
        p.takenBack["/w/GAME/MESS.TMP"] = GameState(fs).at("/w/GAME/MESS.TMP");
        return p;
    }();
    return played;
}

// The game after its turn, in a file system of its own.
void PlayTheTurn(MemoryFileSystem& fs) {
    LoadImage(fs, Game().image);
    ASSERT_EQ(PlayTurn(fs, Game().image.randoms).status, 0);
}

MemoryTurn Undo(MemoryFileSystem& fs) {
    return PlayTurn(fs, {}, "GAME", TurnMode::Undo);
}

// The writes and removals up to the undo's commit point (its journal found
// committed when the undo is killed there), and those of a whole undo.
struct UndoCounts {
    int64_t writesToCommitPoint = 0;
    int64_t writes = 0;
    int64_t unlinks = 0;
};

UndoCounts CountTheUndo() {
    UndoCounts counts;
    for (int64_t n = 1; counts.writesToCommitPoint == 0; ++n) {
        MemoryFileSystem killed;
        PlayTheTurn(killed);
        const int64_t writes = killed.Count(MemoryFileSystem::Operation::Write);
        killed.KillAtChange(n);
        const MemoryTurn undo = Undo(killed);
        if (!undo.killed) break;
        killed.Revive();
        if (killed.Exists(kJournalPath) &&
            JournalStateOf(killed.Contents(kJournalPath)) == JournalState::Committed)
            counts.writesToCommitPoint = killed.Count(MemoryFileSystem::Operation::Write) - writes;
    }
    MemoryFileSystem whole;
    PlayTheTurn(whole);
    const int64_t unlinks = whole.Count(MemoryFileSystem::Operation::Unlink);
    EXPECT_EQ(Undo(whole).status, 0);
    counts.unlinks = whole.Count(MemoryFileSystem::Operation::Unlink) - unlinks;
    // The journal's removal, the undo's last, fails: it is marked applied.
    MemoryFileSystem kept;
    PlayTheTurn(kept);
    const int64_t writes = kept.Count(MemoryFileSystem::Operation::Write);
    kept.FailAt(MemoryFileSystem::Operation::Unlink, counts.unlinks, {DosError::PermissionDenied, "denied"});
    EXPECT_EQ(Undo(kept).status, 0);
    counts.writes = kept.Count(MemoryFileSystem::Operation::Write) - writes;
    return counts;
}

TEST(UndoEnd, ACommitCutShortOrAJournalLeftIsSaidInTheUndosOwnWords) {
    const UndoCounts counts = CountTheUndo();
    ASSERT_GT(counts.writesToCommitPoint, 0);
    const FsError io{DosError::DeviceIo, "Input/output error"};
    struct Case {
        const char* name;
        bool keepTheJournal;   // the journal's removal fails, then its marking as applied
        int64_t failingWrite;  // the write that fails
        std::vector<std::string> tail;
        // What the next --undo says: it completes the undo, or finds it done.
        std::vector<std::string> next;
        int nextStatus;
    };
    const Case cases[] = {
        {"the first write after the commit point",
         false,
         counts.writesToCommitPoint + 1,
         {"Farspan Error:", "----------------------------", LastRunText::kUndoCompletedNextStart,
          "----------------------------", "Aborting program."},
         {RecoveryText::kUndoCompleted},
         0},
        {"the marking's write, the last but its resize",
         true,
         counts.writes - 1,
         {"    ==> ERROR writing FARSPAN.JNL     ERR: 70", RecoveryText::kUndoNotRemoved},
         {LastRunText::kNoRun},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        PlayTheTurn(fs);
        if (c.keepTheJournal)
            fs.FailAt(MemoryFileSystem::Operation::Unlink, counts.unlinks,
                      {DosError::PermissionDenied, "denied"});
        fs.FailAt(MemoryFileSystem::Operation::Write, c.failingWrite, io);
        const MemoryTurn undo = Undo(fs);
        EXPECT_EQ(undo.status, 5) << Joined(undo.console);
        ASSERT_GE(undo.console.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(undo.console.end() - static_cast<int64_t>(c.tail.size()),
                                           undo.console.end()),
                  c.tail)
            << Joined(undo.console);
        EXPECT_TRUE(fs.Exists(kJournalPath));
        fs.ClearFaults();
        const MemoryTurn next = Undo(fs);
        EXPECT_EQ(next.status, c.nextStatus) << Joined(next.console);
        EXPECT_EQ(next.console, c.next);
        MemorySnapshot state = GameState(fs);
        state.erase(kJournalPath);
        EXPECT_TRUE(state == Game().takenBack);
    }
}

}  // namespace
