// A save of fsconfig or a farspan --undo killed or powered off anywhere, then
// the host's next farspan: the save or the undo is recovered first, with its
// own line, and the turn is then processed as if nothing had happened, never
// skipped; --undo after a killed undo completes it and ends there.
#include <gtest/gtest.h>

#include <functional>

#include "config_editor/Initialisation.h"
#include "config_editor/Saving.h"
#include "gamewriter/GameGenerator.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "support/GameDir.h"
#include "support/TransactionFixture.h"
#include "support/TurnFixture.h"
#include "testkit/JournalBytes.h"

namespace {

const std::string kJournalPath = "/w/GAME/FARSPAN.JNL";

struct Save {
    const char* what;
    std::function<void(const GameFiles&)> steps;
};

// fsconfig's OK answered No (the rules and AUXHOST2.INI) and Yes (the new game's databases).
const Save kSaves[] = {
    {"OK, No",
     [](const GameFiles& files) {
         FarspanConfig config = GameDir::DefaultConfig();
         config.DamageToDestroy = 900;
         SaveConfig(files, config);
         UpdateAuxHost(files);
     }},
    {"OK, Yes",
     [](const GameFiles& files) {
         const AncientPlacement ancient = PlaceAncientFarspan(files, true);
         InitFarspanDatabase(files, 10, true, ancient, [] { return 0.25f; });
         InitAlienDatabase(files);
     }},
};

GameFiles Game(MemoryFileSystem& fs) {
    return GameFiles(fs, "/w", "GAME", "GAME\\");
}

// One save as fsconfig makes it; false when it was killed.
bool SaveOnce(MemoryFileSystem& fs, const Save& save) {
    try {
        SaveSession session(Game(fs));
        EXPECT_EQ(session.Current(), SaveSession::State::Ready);
        session.Save(save.steps);
    } catch (const SimulatedKill&) {
        return false;
    }
    return true;
}

GameImage Image() {
    static const GameImage image = GenerateGame(5).image;
    return image;
}

// The game after one turn, with the save made before it (or not).
MemorySnapshot TurnAfter(const Save* save) {
    MemoryFileSystem fs;
    LoadImage(fs, Image());
    if (save != nullptr) {
        EXPECT_TRUE(SaveOnce(fs, *save));
    }
    const MemoryTurn turn = PlayTurn(fs, Image().randoms);
    EXPECT_EQ(turn.status, 0) << Joined(turn.console);
    return GameState(fs);
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The next farspan after the save's fault: the save recovered (or never
// begun), then the turn processed once, with or without the save.
void NextRun(MemoryFileSystem& fs, const MemorySnapshot& withoutSave, const MemorySnapshot& withSave,
             const std::string& what) {
    fs.ClearFaults();
    const bool journal = fs.Exists(kJournalPath) && !fs.Contents(kJournalPath).empty();
    const MemoryTurn turn = PlayTurn(fs, Image().randoms);
    const std::string line = LineAfterPath(turn);
    const MemorySnapshot now = GameState(fs);
    EXPECT_EQ(turn.status, 0) << what << Joined(turn.console);
    EXPECT_TRUE(Contains(turn.console, "Farspan finished.")) << what << ": no turn" << Joined(turn.console);
    EXPECT_TRUE(now == withoutSave || now == withSave)
        << what << ": not one turn after the save or before it";
    if (line == RecoveryText::kSaveCompleted) {
        EXPECT_TRUE(now == withSave) << what;
    } else if (line == RecoveryText::kSaveUndone || line == RecoveryText::kUndone) {
        EXPECT_TRUE(now == withoutSave) << what;
    } else {
        EXPECT_FALSE(journal) << what << ": a journal, and " << line;
    }
}

TEST(InterruptedSave, KilledOrPoweredOffAtEveryChangeTheNextFarspanRecoversItAndProcessesTheTurnOnce) {
    for (const Save& save : kSaves) {
        const MemorySnapshot withoutSave = TurnAfter(nullptr);
        const MemorySnapshot withSave = TurnAfter(&save);
        ASSERT_NE(withoutSave, withSave) << save.what;
        MemoryFileSystem probe;
        LoadImage(probe, Image());
        const int64_t start = probe.Changes();
        SaveOnce(probe, save);
        const int64_t changes = probe.Changes() - start;
        ASSERT_GT(changes, 5) << save.what;
        int completed = 0;
        for (int64_t n = 1; n <= changes; ++n) {
            const std::string at = std::string(save.what) + ", change " + std::to_string(n);
            {
                MemoryFileSystem fs;
                LoadImage(fs, Image());
                fs.KillAtChange(n);
                EXPECT_FALSE(SaveOnce(fs, save)) << at;
                fs.Revive();
                const bool committed = fs.Exists(kJournalPath) &&
                                       JournalStateOf(fs.Contents(kJournalPath)) == JournalState::Committed;
                completed += committed ? 1 : 0;
                NextRun(fs, withoutSave, withSave, "killed at " + at);
            }
            MemoryFileSystem killed;
            LoadImage(killed, Image());
            killed.KillAtChange(n);
            SaveOnce(killed, save);
            const std::vector<PowerLoss> losses =
                LossesFor(killed.MostUnsyncedChanges(), static_cast<uint64_t>(n) * 17);
            for (size_t k = 0; k < losses.size(); ++k) {
                MemoryFileSystem fs;
                LoadImage(fs, Image());
                fs.KillAtChange(n);
                SaveOnce(fs, save);
                fs.LosePower(losses[k]);
                NextRun(fs, withoutSave, withSave, "power lost at " + at + ", loss " + std::to_string(k));
            }
            if (HasFailure()) return;
        }
        // Kills past the commit point are among them: the case that cost the turn.
        EXPECT_GT(completed, 0) << save.what;
    }
}

TEST(InterruptedSave, TheLinesOfARecoveredSaveAreItsOwn) {
    // A save killed just past its commit point: fsconfig's next start and
    // farspan's say so in the same words; the turn then runs.
    struct Case {
        const char* program;
        bool farspan;
    };
    for (const Case& c : {Case{"fsconfig", false}, Case{"farspan", true}}) {
        MemoryFileSystem probe;
        LoadImage(probe, Image());
        const int64_t start = probe.Changes();
        SaveOnce(probe, kSaves[0]);
        int64_t n = 1;
        for (;; ++n) {
            MemoryFileSystem fs;
            LoadImage(fs, Image());
            fs.KillAtChange(n);
            SaveOnce(fs, kSaves[0]);
            fs.Revive();
            if (fs.Exists(kJournalPath) &&
                JournalStateOf(fs.Contents(kJournalPath)) == JournalState::Committed)
                break;
            ASSERT_LT(n, probe.Changes() - start) << "never committed";
        }
        MemoryFileSystem fs;
        LoadImage(fs, Image());
        fs.KillAtChange(n);
        SaveOnce(fs, kSaves[0]);
        fs.Revive();
        if (c.farspan) {
            const MemoryTurn turn = PlayTurn(fs, Image().randoms);
            EXPECT_EQ(LineAfterPath(turn), "Recovered an interrupted fsconfig save: it had completed.");
            EXPECT_EQ(turn.status, 0);
            EXPECT_EQ(turn.console.end()[-2], "Farspan finished.") << Joined(turn.console);
        } else {
            SaveSession session(Game(fs));
            EXPECT_EQ(session.RecoveryLine(), "Recovered an interrupted fsconfig save: it had completed.");
        }
        EXPECT_FALSE(fs.Exists(kJournalPath)) << c.program;
    }
}

// The undo of the image's turn, killed at change n after the turn (0: whole).
struct Undone {
    MemorySnapshot before, after;  // the game before the turn and after it
    int64_t start = 0, changes = 0;
};

// A whole undo of the image's turn, and the run after it: the undo keeps
// the run's texts in MESS.TMP (nothing points at them any more), so the game
// it leaves is not byte for byte the game before the turn.
struct UndoneWhole {
    Undone undo;
    MemorySnapshot undone, rerun;
};

Undone PlayAndUndo(MemoryFileSystem& fs, int64_t killAt) {
    Undone u;
    LoadImage(fs, Image());
    u.before = GameState(fs);
    EXPECT_EQ(PlayTurn(fs, Image().randoms).status, 0);
    u.after = GameState(fs);
    u.start = fs.Changes();
    if (killAt > 0) fs.KillAtChange(killAt);
    const MemoryTurn undo = PlayTurn(fs, Image().randoms, "GAME", TurnMode::Undo);
    EXPECT_EQ(undo.killed, killAt > 0);
    if (killAt == 0) {
        EXPECT_EQ(undo.status, 0) << Joined(undo.console);
    }
    u.changes = fs.Changes() - u.start;
    fs.Revive();
    return u;
}

std::vector<std::string> LogLines(const MemoryFileSystem& fs) {
    return GameDir::SplitLines(fs.Contents("/w/GAME/FARSPAN.LOG"));
}

TEST(InterruptedUndo, KilledAtEveryChangeUndoCompletesItOrTakesTheRunBackAndAPlainRunProcessesTheTurn) {
    // farspan --undo killed at each of its changes. Then --undo: a journal
    // past its commit point is completed, said on the console and in the log,
    // and that is the end (status 0); before it, the undo is undone and
    // taken back anew. Or a plain farspan: a completed undo leaves the turn
    // unprocessed, and the run processes it; an undone one leaves it
    // processed. Either way the game is one turn after, never two.
    MemoryFileSystem probe;
    UndoneWhole whole;
    whole.undo = PlayAndUndo(probe, 0);
    whole.undone = GameState(probe);
    ASSERT_EQ(PlayTurn(probe, Image().randoms).status, 0);
    whole.rerun = GameState(probe);
    ASSERT_GT(whole.undo.changes, 5);
    int recovered = 0;
    for (int64_t n = 1; n <= whole.undo.changes; ++n) {
        const std::string at = "killed at change " + std::to_string(n);
        for (const bool undoAgain : {true, false}) {
            MemoryFileSystem fs;
            const Undone u = PlayAndUndo(fs, n);
            const bool committed = fs.Exists(kJournalPath) &&
                                   JournalStateOf(fs.Contents(kJournalPath)) == JournalState::Committed;
            // Killed after its journal was gone, the undo was whole: nothing is left to take back.
            const bool done = !fs.Exists(kJournalPath) && GameState(fs) == whole.undone;
            if (undoAgain) {
                const MemoryTurn undo = PlayTurn(fs, Image().randoms, "GAME", TurnMode::Undo);
                EXPECT_EQ(undo.status, done ? 1 : 0) << at << Joined(undo.console);
                if (done) {
                    EXPECT_EQ(undo.console, std::vector<std::string>{"There is no run to take back."}) << at;
                }
                EXPECT_EQ(GameState(fs), whole.undone) << at << Joined(undo.console);
                if (committed) {
                    ++recovered;
                    EXPECT_EQ(undo.console, std::vector<std::string>{RecoveryText::kUndoCompleted}) << at;
                    EXPECT_EQ(LogLines(fs), std::vector<std::string>{RecoveryText::kUndoCompleted}) << at;
                }
                const MemoryTurn next = PlayTurn(fs, Image().randoms);
                EXPECT_EQ(next.status, 0) << at << Joined(next.console);
                EXPECT_TRUE(Contains(next.console, "Farspan finished.")) << at << Joined(next.console);
            } else {
                const MemoryTurn next = PlayTurn(fs, Image().randoms);
                EXPECT_EQ(next.status, 0) << at << Joined(next.console);
                if (committed) {
                    EXPECT_EQ(LineAfterPath(next), RecoveryText::kUndoCompleted) << at;
                    EXPECT_TRUE(Contains(next.console, "Farspan finished.")) << at << Joined(next.console);
                }
            }
            // Taken back, the turn is processed again; an undo undone by
            // the recovery leaves the turn processed once, as it was.
            const bool takenBack = undoAgain || committed || done;
            EXPECT_EQ(GameState(fs), takenBack ? whole.rerun : u.after)
                << at << (undoAgain ? ", undo again" : ", plain run");
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(recovered, 0);
}

TEST(InterruptedSave, TwoSpellingsOfTheJournalStopEveryProgramNamingBoth) {
    // FARSPAN.JNL and farspan.jnl side by side: which one a program wrote is
    // not known; farspan and --undo stop naming both, fsconfig stops, and
    // nothing is read or written, both journals kept.
    MemoryFileSystem fs;
    LoadImage(fs, Image());
    EXPECT_EQ(PlayTurn(fs, Image().randoms).status, 0);
    fs.AddFile(kJournalPath, {});
    fs.AddFile("/w/GAME/farspan.jnl", {1, 2, 3});
    const MemorySnapshot before = GameState(fs);
    const std::vector<std::string> block = {
        "FARSPAN.JNL is there in more than one spelling, one DOS file with two contents:",
        "    /w/GAME/FARSPAN.JNL", "    /w/GAME/farspan.jnl",
        "Remove or rename the one the game does not use."};
    for (const TurnMode mode : {TurnMode::Process, TurnMode::Undo, TurnMode::Again}) {
        const MemoryTurn turn = PlayTurn(fs, Image().randoms, "GAME", mode);
        EXPECT_EQ(turn.status, 1) << static_cast<int>(mode) << Joined(turn.console);
        for (const std::string& line : block)
            EXPECT_TRUE(Contains(turn.console, line)) << line << Joined(turn.console);
        EXPECT_EQ(GameState(fs), before) << static_cast<int>(mode);
    }
    SaveSession session(Game(fs));
    EXPECT_EQ(session.Current(), SaveSession::State::Stopped);
    EXPECT_EQ(session.RecoveryLine(), RecoveryText::kTwoJournals);
    EXPECT_EQ(GameState(fs), before);
}

}  // namespace
