// Whole turns of busy games under every fault of the test file system: killed
// at each change; the power lost at each change of the commit and the closing
// lines and at every fourth before them (the run's log lines, alike), keeping
// every prefix of the unsynced changes up to four and seeded random subsets;
// each write, sync and open failing in turn, and every third read. After the fault the next start recovers
// and, if the turn was undone, processes it: the files are then exactly those of one processed turn, never of
// none or two, and the fault's own run left either the files before it or the completed ones.
#include <gtest/gtest.h>

#include "gamewriter/GameGenerator.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"

namespace {

struct Game {
    GameImage image;
    MemorySnapshot before, after;  // the files before the turn and after one turn
    int64_t changes = 0;           // of a whole turn
    int64_t commitStart = 0;       // the change that writes the journal's list
};

// Whether a kill at change n leaves a journal with something in it.
bool JournalWrittenBy(const GameImage& image, int64_t n) {
    MemoryFileSystem fs;
    LoadImage(fs, image);
    fs.KillAtChange(n);
    PlayTurn(fs, image.randoms);
    fs.Revive();
    return fs.Exists("/w/GAME/FARSPAN.JNL") && !fs.Contents("/w/GAME/FARSPAN.JNL").empty();
}

// withoutMessages: the host's message files are missing, so the turn creates them.
Game MakeGame(uint64_t seed, bool withoutMessages) {
    Game game;
    game.image = GenerateGame(seed).image;
    if (withoutMessages) {
        game.image.files.erase("GAME/MESSPNT.TMP");
        game.image.files.erase("GAME/MESS.TMP");
    }
    MemoryFileSystem fs;
    LoadImage(fs, game.image);
    game.before = GameState(fs);
    const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
    EXPECT_EQ(turn.status, 0) << Joined(turn.console);
    game.after = GameState(fs);
    if (withoutMessages) {
        EXPECT_EQ(game.after.count("/w/GAME/MESS.TMP"), 1u) << "the turn creates no message file";
    }
    game.changes = fs.Changes();
    // The journal has content from its list's write to its removal, the last changes of the turn.
    int64_t low = 1, high = game.changes - 3;
    while (low < high) {
        const int64_t mid = (low + high) / 2;
        if (JournalWrittenBy(game.image, mid + 1)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    game.commitStart = low;
    EXPECT_TRUE(JournalWrittenBy(game.image, game.commitStart + 1));
    EXPECT_FALSE(JournalWrittenBy(game.image, game.commitStart));
    return game;
}

// The seeds whose games change files in a turn, with messages among them.
const std::vector<Game>& Games() {
    static const std::vector<Game> games = [] {
        std::vector<Game> out;
        out.push_back(MakeGame(5, false));
        out.push_back(MakeGame(24, true));
        return out;
    }();
    return games;
}

// The fault's run is over; now the next start. Checks the states and the
// recovery line, and returns false after the first failing check.
void NextStart(MemoryFileSystem& fs, const Game& game, const std::string& what) {
    const MemorySnapshot left = GameState(fs);
    MemorySnapshot leftFiles = left;
    leftFiles.erase("/w/GAME/FARSPAN.JNL");
    const bool before = leftFiles == game.before;
    const bool after = leftFiles == game.after;
    const bool journal = left.count("/w/GAME/FARSPAN.JNL") != 0;
    fs.ClearFaults();
    // Completed and said so, with the journal gone: the next run is the next turn's.
    if (after && !journal) return;
    const MemoryTurn next = PlayTurn(fs, game.image.randoms);
    const std::string line = LineAfterPath(next);
    EXPECT_EQ(next.status, 0) << what << Joined(next.console);
    EXPECT_TRUE(GameState(fs) == game.after)
        << what << ": not the files of one processed turn" << Joined(next.console);
    if (journal) {
        EXPECT_TRUE(line == RecoveryText::kUndone || line == RecoveryText::kCompleted)
            << what << ": " << line;
    } else {
        EXPECT_EQ(line, "") << what;
        EXPECT_TRUE(before || after) << what << ": the fault's run left neither state, and no journal";
    }
    if (line == RecoveryText::kCompleted) {
        EXPECT_EQ(next.console.back(), RecoveryText::kCompleted)
            << what << ": the turn went on after recovery";
    }
}

TEST(TurnSweep, KilledAtEveryChangeTheNextRunLeavesOneProcessedTurn) {
    for (const Game& game : Games()) {
        ASSERT_GT(game.changes, 20);
        for (int64_t n = 1; n <= game.changes; ++n) {
            MemoryFileSystem fs;
            LoadImage(fs, game.image);
            fs.KillAtChange(n);
            const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
            ASSERT_TRUE(turn.killed) << n;
            fs.Revive();
            NextStart(fs, game, "killed at change " + std::to_string(n));
            if (HasFailure()) return;
        }
    }
}

TEST(TurnSweep, PowerLostAtEveryChangeTheNextRunLeavesOneProcessedTurn) {
    // Prefixes whole, seeded subsets, seeded subsets with the lost writes
    // torn, and prefixes with the next write torn after two sectors.
    constexpr size_t kPrefixes = 4;
    constexpr size_t kSeeds = 6;
    constexpr size_t kTornSeeds = 4;
    for (const Game& game : Games()) {
        for (int64_t n = 1; n <= game.changes; n += n < game.commitStart ? 4 : 1) {
            for (size_t pattern = 0; pattern <= 2 * kPrefixes + kSeeds + kTornSeeds; ++pattern) {
                MemoryFileSystem fs;
                LoadImage(fs, game.image);
                fs.KillAtChange(n);
                PlayTurn(fs, game.image.randoms);
                PowerLoss loss;
                if (pattern <= kPrefixes) {
                    if (pattern > fs.MostUnsyncedChanges()) continue;
                    loss.prefix = pattern;
                } else if (pattern <= kPrefixes + kSeeds + kTornSeeds) {
                    loss.keep = PowerLoss::Keep::RandomSubset;
                    loss.seed = static_cast<uint64_t>(n) * 100 + pattern;
                    loss.tear = pattern > kPrefixes + kSeeds;
                } else {
                    loss.prefix = pattern - (kPrefixes + kSeeds + kTornSeeds) - 1;
                    if (loss.prefix >= fs.MostUnsyncedChanges()) continue;
                    loss.tornSectors = 2;
                }
                fs.LosePower(loss);
                NextStart(
                    fs, game,
                    "power lost at change " + std::to_string(n) + ", pattern " + std::to_string(pattern));
                if (HasFailure()) return;
            }
        }
    }
}

TEST(TurnSweep, EachReadWriteSyncAndOpenFailingStopsTheRunOrIsCompletedNext) {
    // A failed read, write or open before the commit point: status 3, the abort
    // block, the files as before. After it: status 5, the journal kept.
    const FsError errors[] = {{DosError::DeviceIo, "Input/output error"},
                              {DosError::DiskFull, "No space left on device"}};
    const Game& game = Games().front();
    for (auto operation : {MemoryFileSystem::Operation::Read, MemoryFileSystem::Operation::Write,
                           MemoryFileSystem::Operation::Sync, MemoryFileSystem::Operation::Open}) {
        for (const FsError& error : errors) {
            // Reads are many and alike: one error is enough for them.
            if (operation == MemoryFileSystem::Operation::Read && error.dos != DosError::DeviceIo) continue;
            // Reads are many and alike: every third.
            const int64_t step = operation == MemoryFileSystem::Operation::Read ? 3 : 1;
            for (int64_t n = 1;; n += step) {
                MemoryFileSystem fs;
                LoadImage(fs, game.image);
                fs.FailAt(operation, n, error);
                const MemoryTurn turn = PlayTurn(fs, game.image.randoms);
                const bool reached = fs.Count(operation) >= n;
                const std::string what = "operation " + std::to_string(static_cast<int>(operation)) +
                                         " error " + std::to_string(error.dos) + " at " + std::to_string(n);
                MemorySnapshot files = GameState(fs);
                const bool journalKept = files.erase("/w/GAME/FARSPAN.JNL") != 0;
                if (turn.status == 3) {
                    EXPECT_EQ(files, game.before) << what;
                    EXPECT_FALSE(journalKept) << what;
                    ASSERT_GE(turn.console.size(), 3u) << what;
                    EXPECT_EQ(turn.console[turn.console.size() - 3], "No file of the game was changed.")
                        << what;
                } else if (turn.status == 5) {
                    EXPECT_TRUE(journalKept) << what;
                } else if (turn.status == 1) {
                    EXPECT_EQ(files, game.before) << what << Joined(turn.console);
                } else {
                    EXPECT_EQ(turn.status, 0) << what << Joined(turn.console);
                }
                NextStart(fs, game, what);
                if (HasFailure()) return;
                if (!reached) break;
            }
        }
    }
}

}  // namespace
