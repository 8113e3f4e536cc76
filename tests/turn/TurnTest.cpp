// A whole turn and its start, line by line: a second program on the game is
// refused before the log is touched; an interrupted run is recovered in one
// line after "Path to be processed", undone (and the turn then processed) or
// completed (and the run ends there); files changed since are left alone; an
// error before the commit point undoes the run, one after it keeps the journal.
#include <gtest/gtest.h>

#include <new>

#include "gamewriter/GameGenerator.h"
#include "main/Phases.h"
#include "store/GameLock.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"
#include "testkit/JournalBytes.h"
#include "turn/Driver.h"
#include "turn/Random.h"

namespace {

const std::string kJournalPath = "/w/GAME/FARSPAN.JNL";

struct Played {
    GameImage image;
    MemorySnapshot before, after;
    int64_t changes = 0;      // of the whole turn
    int64_t commitPoint = 0;  // the change whose kill leaves the first committed journal
};

const Played& Game() {
    static const Played played = [] {
        Played p;
        p.image = GenerateGame(5).image;
        MemoryFileSystem fs;
        LoadImage(fs, p.image);
        p.before = GameState(fs);
        PlayTurn(fs, p.image.randoms);
        p.after = GameState(fs);
        p.changes = fs.Changes();
        for (int64_t n = 1; n <= p.changes && p.commitPoint == 0; ++n) {
            MemoryFileSystem killed;
            LoadImage(killed, p.image);
            killed.KillAtChange(n);
            PlayTurn(killed, p.image.randoms);
            killed.Revive();
            if (!killed.Exists(kJournalPath)) continue;
            if (JournalStateOf(killed.Contents(kJournalPath)) == JournalState::Committed) p.commitPoint = n;
        }
        return p;
    }();
    return played;
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t n) {
    return std::vector<std::string>(lines.end() - static_cast<int64_t>(std::min(n, lines.size())),
                                    lines.end());
}

TEST(Turn, ASecondProgramOnTheGameIsRefusedAndTheLogIsLeftAlone) {
    // The game's lock is held; the run names the game in another spelling each time.
    for (const char* spelling : {"GAME", "game", "/w/Game", "./GAME\\"}) {
        MemoryFileSystem fs;
        LoadImage(fs, Game().image);
        fs.AddFile("/w/GAME/FARSPAN.LOG", {'r', 'u', 'n', '\r', '\n'});
        GameLock other;
        ASSERT_FALSE(other.Take(fs, "/w/GAME/FARSPAN.LCK"));
        const MemorySnapshot before = fs.Snapshot();
        const MemoryTurn turn = PlayTurn(fs, Game().image.randoms, spelling);
        EXPECT_EQ(turn.status, 4) << spelling;
        EXPECT_EQ(turn.console,
                  std::vector<std::string>{
                      "Another farspan or fsconfig is working on this game; nothing was changed."})
            << spelling;
        EXPECT_EQ(fs.Snapshot(), before) << spelling;
    }
}

TEST(Turn, AnInterruptedRunIsRecoveredInOneLineAfterThePath) {
    // Killed just before and just after the commit point; then the next start.
    struct Case {
        int64_t killAt;
        const char* line;
        bool endsThere;
    };
    const Played& game = Game();
    ASSERT_GT(game.commitPoint, 1);
    const Case cases[] = {
        {1, nullptr, false},  // before even the lock file: nothing to recover
        {game.commitPoint - 1, RecoveryText::kUndone, false},
        {game.commitPoint, RecoveryText::kCompleted, true},
        {game.changes - 2, RecoveryText::kCompleted, true},  // all applied, before the closing lines
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        LoadImage(fs, game.image);
        fs.KillAtChange(c.killAt);
        ASSERT_TRUE(PlayTurn(fs, game.image.randoms).killed);
        fs.Revive();
        const MemoryTurn next = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(next.status, 0) << c.killAt << Joined(next.console);
        EXPECT_EQ(LineAfterPath(next), c.line ? c.line : "") << c.killAt;
        const std::vector<uint8_t> log = fs.Contents("/w/GAME/FARSPAN.LOG");
        const std::string logText(log.begin(), log.end());
        if (c.line) {
            EXPECT_NE(logText.find(std::string("GAME\\\r\n") + c.line + "\r\n"), std::string::npos)
                << c.killAt;
        }
        if (c.endsThere) {
            EXPECT_EQ(next.console.back(), c.line) << c.killAt;
        } else {
            EXPECT_EQ(Tail(next.console, 2), (std::vector<std::string>{"Farspan finished.", " "}))
                << c.killAt;
        }
        EXPECT_EQ(GameState(fs), game.after) << c.killAt;
    }
}

TEST(Turn, FilesChangedSinceTheCommitAreLeftAloneWithTheJournal) {
    const Played& game = Game();
    MemoryFileSystem fs;
    LoadImage(fs, game.image);
    fs.KillAtChange(game.commitPoint);
    PlayTurn(fs, game.image.randoms);
    fs.Revive();
    // The host runs in between and rewrites a ship.
    std::unique_ptr<FileHandle> ships;
    ASSERT_FALSE(fs.Open("/w/GAME/SHIP.HST", OpenFor::ReadWrite, ships));
    ASSERT_FALSE(ships->WriteAt(2 + 107 * 40 + 50, "host", 4));
    const MemorySnapshot changed = GameState(fs);
    const MemoryTurn next = PlayTurn(fs, game.image.randoms);
    EXPECT_EQ(next.status, 5);
    EXPECT_EQ(LineAfterPath(next), RecoveryText::kFilesChanged);
    EXPECT_EQ(next.console.back(), RecoveryText::kFilesChanged);
    EXPECT_EQ(GameState(fs), changed);
}

TEST(Turn, AnErrorBeforeTheCommitPointUndoesTheRunAndOneAfterItKeepsTheJournal) {
    const Played& game = Game();
    {
        // The second read (SHIP.HST, read whole at its open) fails.
        MemoryFileSystem fs;
        LoadImage(fs, game.image);
        fs.FailAt(MemoryFileSystem::Operation::Read, 2, {DosError::DiskMediaError, "media"});
        const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(turn.status, 3);
        const std::vector<std::string> tail = Tail(turn.console, 6);
        EXPECT_EQ(tail[0].substr(0, 20), "    ==> ERROR readin") << Joined(turn.console);
        EXPECT_EQ(tail[0].substr(tail[0].size() - 7), "ERR: 72");
        EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()),
                  (std::vector<std::string>{"Farspan Error:", "----------------------------",
                                            "No file of the game was changed.",
                                            "----------------------------", "Aborting program."}));
        EXPECT_EQ(GameState(fs), game.before);
    }
    {
        // The first write after the commit point fails: the journal stays, and
        // the next start completes the turn.
        MemoryFileSystem probe;
        LoadImage(probe, game.image);
        probe.KillAtChange(game.commitPoint);
        PlayTurn(probe, game.image.randoms);
        const int64_t writesBefore = probe.Count(MemoryFileSystem::Operation::Write);

        MemoryFileSystem fs;
        LoadImage(fs, game.image);
        fs.FailAt(MemoryFileSystem::Operation::Write, writesBefore + 1,
                  {DosError::DeviceIo, "Input/output error"});
        const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(turn.status, 5) << Joined(turn.console);
        const std::vector<std::string> tail = Tail(turn.console, 6);
        EXPECT_EQ(tail[0].substr(0, 20), "    ==> ERROR writin") << Joined(turn.console);
        EXPECT_EQ(tail[3],
                  "The turn is recorded but not all of it reached the files; the next run completes it.");
        EXPECT_TRUE(fs.Exists(kJournalPath));
        fs.ClearFaults();
        const MemoryTurn next = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(LineAfterPath(next), RecoveryText::kCompleted);
        EXPECT_EQ(GameState(fs), game.after);
    }
}

}  // namespace

TEST(Turn, AJournalThatCannotBeRemovedIsMarkedAppliedOrTheRunSaysSo) {
    // The journal's removal at the end fails (an append-only directory); then
    // its marking fails too.
    const Played& game = Game();
    const FsError denied{DosError::PermissionDenied, "Permission denied"};
    MemoryFileSystem probe;
    LoadImage(probe, game.image);
    probe.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
    const MemoryTurn marked = PlayTurn(probe, game.image.randoms);
    EXPECT_EQ(marked.status, 0) << Joined(marked.console);
    EXPECT_EQ(Tail(marked.console, 2), (std::vector<std::string>{"Farspan finished.", " "}));
    ASSERT_TRUE(probe.Exists(kJournalPath));
    EXPECT_EQ(JournalStateOf(probe.Contents(kJournalPath)), JournalState::Applied);
    MemorySnapshot files = GameState(probe);
    files.erase(kJournalPath);
    EXPECT_EQ(files, game.after);
    {
        // The host runs and rewrites a ship; the next start removes the
        // journal without a word and processes the turn.
        MemoryFileSystem fs;
        LoadImage(fs, game.image);
        fs.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
        PlayTurn(fs, game.image.randoms);
        fs.ClearFaults();
        std::unique_ptr<FileHandle> ships;
        ASSERT_FALSE(fs.Open("/w/GAME/SHIP.HST", OpenFor::ReadWrite, ships));
        ASSERT_FALSE(ships->WriteAt(2 + 107 * 40 + 50, "host", 4));
        ships.reset();
        const MemoryTurn next = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(next.status, 0) << Joined(next.console);
        EXPECT_EQ(LineAfterPath(next), "");
        EXPECT_EQ(Tail(next.console, 2), (std::vector<std::string>{"Farspan finished.", " "}));
        EXPECT_FALSE(fs.Exists(kJournalPath));
    }
    {
        // The marking's write is the last write but its resize.
        MemoryFileSystem fs;
        LoadImage(fs, game.image);
        fs.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
        fs.FailAt(MemoryFileSystem::Operation::Write, probe.Count(MemoryFileSystem::Operation::Write) - 1,
                  {DosError::DeviceIo, "Input/output error"});
        const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(turn.status, 5);
        EXPECT_EQ(Tail(turn.console, 4),
                  (std::vector<std::string>{
                      "Farspan finished.", " ", "    ==> ERROR writing FARSPAN.JNL     ERR: 70",
                      "The turn is complete, but FARSPAN.JNL could not be removed: remove "
                      "it before the next host run."}));
        EXPECT_EQ(JournalStateOf(fs.Contents(kJournalPath)), JournalState::Committed);
        fs.ClearFaults();
        const MemoryTurn next = PlayTurn(fs, game.image.randoms);
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(LineAfterPath(next), RecoveryText::kCompleted);
        EXPECT_EQ(GameState(fs), game.after);
    }
}

TEST(Turn, ARunOutOfMemoryStopsWithALineAndIsUndone) {
    // A phase's allocation fails: the run is undone with one line before the block.
    const Played& game = Game();
    MemoryFileSystem fs;
    LoadImage(fs, game.image);
    std::vector<Phase> phases = FarspanPhases();
    phases.push_back({"Running out", [](::Run&) { throw std::bad_alloc(); }});
    MemoryTurn turn;
    ScriptedRandom random(game.image.randoms);
    Environment env{"/w", [&](const std::string& line) { turn.console.push_back(line); }, &random, 640000,
                    fs};
    EXPECT_EQ(ProcessTurn(env, "GAME", phases), 3);
    EXPECT_EQ(Tail(turn.console, 6),
              (std::vector<std::string>{
                  "Farspan stopped: not enough memory.", "Farspan Error:", "----------------------------",
                  "No file of the game was changed.", "----------------------------", "Aborting program."}));
    EXPECT_EQ(GameState(fs), game.before);
}

TEST(Turn, KilledFromTheJournalsListOnTheLogHoldsEveryLineTheConsoleShowed) {
    // The log is written in pieces, but all of it is out before the commit
    // begins and again before the journal's removal: only a kill at the write
    // of that last piece may leave the log without it.
    const Played& game = Game();
    const auto killedAt = [&](int64_t n, MemoryFileSystem& fs) {
        LoadImage(fs, game.image);
        fs.KillAtChange(n);
        const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
        fs.Revive();
        return turn;
    };
    const auto journalHolds = [&](int64_t n) {
        MemoryFileSystem fs;
        killedAt(n, fs);
        return fs.Exists(kJournalPath) && !fs.Contents(kJournalPath).empty();
    };
    int64_t listWritten = game.commitPoint;
    while (listWritten > 1 && journalHolds(listWritten - 1)) --listWritten;
    ASSERT_LT(listWritten, game.commitPoint);
    const auto text = [](const std::vector<std::string>& lines) {
        std::vector<uint8_t> bytes;
        for (const std::string& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back('\r');
            bytes.push_back('\n');
        }
        return bytes;
    };
    int lastPieceLost = 0;
    for (int64_t n = listWritten; n <= game.changes; ++n) {
        MemoryFileSystem fs;
        const MemoryTurn turn = killedAt(n, fs);
        ASSERT_TRUE(turn.killed) << n;
        const std::vector<uint8_t> log = fs.Contents("/w/GAME/FARSPAN.LOG");
        if (log == text(turn.console)) continue;
        const std::vector<std::string> finished = {"Farspan finished.", " "};
        ASSERT_GE(turn.console.size(), 2u) << n;
        ASSERT_EQ(Tail(turn.console, 2), finished) << "killed at change " << n << ": the log lacks lines";
        EXPECT_EQ(log, text(std::vector<std::string>(turn.console.begin(), turn.console.end() - 2))) << n;
        ++lastPieceLost;
    }
    EXPECT_LE(lastPieceLost, 1);
}
