// fsconfig's two saves as transactions: the saves of OK (FSCONFIG.HST and
// AUXHOST2.INI) and the new game's (UFO.HST, FARSPAN.HST, ALIENSHP.HST), swept
// with kills, power losses and failing calls in the in-memory file system; a
// replaced file keeps its mode and its link, FSCONFIG.HST its tail. On the
// forms: a game locked at OK keeps the form, and an interrupted save is
// recovered in a box before the form.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "config_editor/EditorHarness.h"
#include "config_editor/Saving.h"
#include "data/UfoMirror.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "support/TransactionFixture.h"
#include "testkit/JournalBytes.h"

namespace {

const std::string kGame = "/w/GAME";

void SetUpEditorGame(MemoryFileSystem& fs) {
    fs.AddDirectory("/w");
    fs.AddFile("/w/PLANET.NM", {});  // /w is the host's directory
    fs.AddDirectory(kGame);
    fs.AddDirectory("/shared");
    fs.AddFile(kGame + "/FSCONFIG.HST", Bytes(40, 0x33));
    fs.AddFile("/shared/auxhost2.ini", Text("A\r\nfarspan.exe D:\\OLD\r\nB\r\n"), 0600);
    fs.AddSymbolicLink(kGame + "/AUXHOST2.INI", "/shared/auxhost2.ini");
    std::vector<uint8_t> ufos;
    for (int n = 1; n <= 12; ++n) {
        UfoObjectRecord r{};
        r.Color = 3;
        r.ParentId = n == 4 ? kFarspanParentId : 55;
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        ufos.insert(ufos.end(), p, p + sizeof r);
    }
    fs.AddFile(kGame + "/UFO.HST", ufos, 0640);
    fs.AddFile(kGame + "/FARSPAN.HST", Bytes(14 * 40, 0x44), 0600);
}

struct EditorSave {
    const char* what;
    std::function<void(const GameFiles&)> steps;
};

const EditorSave kSaves[] = {
    {"the saves of OK",
     [](const GameFiles& files) {
         SaveConfig(files, GameDir::DefaultConfig());
         UpdateAuxHost(files);
     }},
    {"the new game's saves",
     [](const GameFiles& files) {
         const AncientPlacement ancient = PlaceAncientFarspan(files, true);
         InitFarspanDatabase(files, 10, true, ancient, [] { return 0.25f; });
         InitAlienDatabase(files);
     }},
};

// How a save through a session of fsconfig ended.
enum class SaveEnd { Saved, Killed, FailedBeforeCommit, FailedAfterCommit, JournalNotRemoved };

SaveEnd SaveOnce(MemoryFileSystem& fs, const EditorSave& save) {
    try {
        SaveSession session(GameFiles(fs, "/w", "GAME", "GAME\\"));
        if (session.Current() != SaveSession::State::Ready) return SaveEnd::Saved;
        session.Save(save.steps);
    } catch (const SimulatedKill&) {
        return SaveEnd::Killed;
    } catch (const EditorFileError&) {
        return SaveEnd::FailedBeforeCommit;
    } catch (const SaveNotCompleted&) {
        return SaveEnd::FailedAfterCommit;
    } catch (const SaveJournalNotRemoved&) {
        return SaveEnd::JournalNotRemoved;
    }
    return SaveEnd::Saved;
}

struct States {
    MemorySnapshot before, after;
    int64_t changes = 0;
};

States StatesOf(const EditorSave& save) {
    States s;
    MemoryFileSystem fs;
    SetUpEditorGame(fs);
    s.before = fs.Snapshot();
    SaveOnce(fs, save);
    s.after = fs.Snapshot();
    s.after.erase(kGame + "/FARSPAN.LCK");
    s.changes = fs.Changes();
    return s;
}

// The next start of fsconfig on the game: its recovery; then the files must
// be the state before the save or after it.
void CheckNextStart(MemoryFileSystem& fs, const States& s, const std::string& what) {
    fs.ClearFaults();
    const bool journal = fs.Exists(kGame + "/FARSPAN.JNL");
    SaveSession session(GameFiles(fs, "/w", "GAME", "GAME\\"));
    session.Release();
    EXPECT_EQ(session.Current(), SaveSession::State::Ready) << what;
    MemorySnapshot now = fs.Snapshot();
    now.erase(kGame + "/FARSPAN.LCK");
    const bool before = now == s.before;
    const bool after = now == s.after;
    EXPECT_TRUE(before || after) << what << ": neither before nor after the save";
    if (journal) {
        // A save's own lines; a journal killed before its kind was written is
        // any program's, undone.
        const std::string& line = session.RecoveryLine();
        EXPECT_TRUE(((line == RecoveryText::kSaveUndone || line == RecoveryText::kUndone) && before) ||
                    (line == RecoveryText::kSaveCompleted && after))
            << what << ": " << line;
    }
}

TEST(EditorSave, AReplacedFileKeepsItsModeAndItsLinkAndFsconfigHstItsTail) {
    for (const EditorSave& save : kSaves) {
        const States s = StatesOf(save);
        EXPECT_EQ(s.after.at(kGame + "/AUXHOST2.INI").kind, EntryKind::SymbolicLink) << save.what;
        EXPECT_EQ(s.after.at("/shared/auxhost2.ini").mode, 0600u) << save.what;
        EXPECT_EQ(s.after.at(kGame + "/UFO.HST").mode, 0640u) << save.what;
        EXPECT_EQ(s.after.at(kGame + "/FARSPAN.HST").mode, 0600u) << save.what;
        EXPECT_FALSE(s.after.count(kGame + "/FARSPAN.JNL")) << save.what;
        EXPECT_NE(s.after, s.before) << save.what;
    }
    const States ok = StatesOf(kSaves[0]);
    const std::vector<uint8_t>& config = ok.after.at(kGame + "/FSCONFIG.HST").bytes;
    ASSERT_EQ(config.size(), 40u);
    EXPECT_EQ(std::vector<uint8_t>(config.begin() + 32, config.end()), Bytes(8, 0x33));
    const std::vector<uint8_t>& aux = ok.after.at("/shared/auxhost2.ini").bytes;
    EXPECT_EQ(std::string(aux.begin(), aux.end()), "A\r\nFARSPAN.EXE GAME\r\nB\r\n");
    const States newGame = StatesOf(kSaves[1]);
    EXPECT_EQ(newGame.after.at(kGame + "/FARSPAN.HST").bytes.size(), 140u);
    EXPECT_EQ(newGame.after.at(kGame + "/ALIENSHP.HST").bytes, Bytes(120, 0));
}

TEST(EditorSave, KilledOrPoweredOffAtEveryChangeEachSaveIsWholeOrNotAtAll) {
    for (const EditorSave& save : kSaves) {
        const States s = StatesOf(save);
        for (int64_t n = 1; n <= s.changes; ++n) {
            {
                MemoryFileSystem fs;
                SetUpEditorGame(fs);
                fs.KillAtChange(n);
                EXPECT_EQ(SaveOnce(fs, save), SaveEnd::Killed) << save.what << " " << n;
                fs.Revive();
                CheckNextStart(fs, s, std::string(save.what) + ", killed at change " + std::to_string(n));
            }
            MemoryFileSystem probe;
            SetUpEditorGame(probe);
            probe.KillAtChange(n);
            SaveOnce(probe, save);
            const std::vector<PowerLoss> losses =
                LossesFor(probe.MostUnsyncedChanges(), static_cast<uint64_t>(n) * 31);
            for (size_t k = 0; k < losses.size(); ++k) {
                MemoryFileSystem fs;
                SetUpEditorGame(fs);
                fs.KillAtChange(n);
                SaveOnce(fs, save);
                fs.LosePower(losses[k]);
                CheckNextStart(fs, s,
                               std::string(save.what) + ", power lost at change " + std::to_string(n) +
                                   ", loss " + std::to_string(k));
                if (HasFailure()) return;
            }
        }
    }
}

TEST(EditorSave, EachFailingReadWriteSyncAndOpenLeavesTheSaveWholeOrNotAtAll) {
    for (const EditorSave& save : kSaves) {
        const States s = StatesOf(save);
        for (auto operation : {MemoryFileSystem::Operation::Read, MemoryFileSystem::Operation::Write,
                               MemoryFileSystem::Operation::Sync, MemoryFileSystem::Operation::Open}) {
            for (int64_t n = 1;; ++n) {
                MemoryFileSystem fs;
                SetUpEditorGame(fs);
                fs.FailAt(operation, n, {DosError::DeviceIo, "Input/output error"});
                const SaveEnd end = SaveOnce(fs, save);
                const bool reached = fs.Count(operation) >= n;
                // A save that failed before its commit leaves no journal to announce a recovery.
                if (end == SaveEnd::FailedBeforeCommit) {
                    EXPECT_FALSE(fs.Exists(kGame + "/FARSPAN.JNL"))
                        << save.what << ", operation " << static_cast<int>(operation) << " failing at " << n;
                }
                CheckNextStart(fs, s,
                               std::string(save.what) + ", operation " +
                                   std::to_string(static_cast<int>(operation)) + " failing at " +
                                   std::to_string(n));
                if (HasFailure() || !reached) break;
            }
        }
    }
}

TEST(EditorSave, ASaveWhoseJournalCannotBeRemovedMarksItAppliedOrSaysSo) {
    // The journal's removal fails; then the marking too.
    const FsError denied{DosError::PermissionDenied, "Permission denied"};
    for (const EditorSave& save : kSaves) {
        const States s = StatesOf(save);
        MemoryFileSystem probe;
        SetUpEditorGame(probe);
        probe.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
        EXPECT_EQ(SaveOnce(probe, save), SaveEnd::Saved) << save.what;
        probe.ClearFaults();
        EXPECT_EQ(JournalStateOf(probe.Contents(kGame + "/FARSPAN.JNL")), JournalState::Applied) << save.what;
        {
            SaveSession next(GameFiles(probe, "/w", "GAME", "GAME\\"));
            EXPECT_EQ(next.Current(), SaveSession::State::Ready) << save.what;
            EXPECT_EQ(next.RecoveryLine(), "") << save.what;
        }
        MemorySnapshot now = probe.Snapshot();
        now.erase(kGame + "/FARSPAN.LCK");
        EXPECT_EQ(now, s.after) << save.what;

        MemoryFileSystem fs;
        SetUpEditorGame(fs);
        fs.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
        fs.FailAt(MemoryFileSystem::Operation::Write, probe.Count(MemoryFileSystem::Operation::Write) - 1,
                  {DosError::DeviceIo, "Input/output error"});
        EXPECT_EQ(SaveOnce(fs, save), SaveEnd::JournalNotRemoved) << save.what;
        EXPECT_EQ(JournalStateOf(fs.Contents(kGame + "/FARSPAN.JNL")), JournalState::Committed) << save.what;
        CheckNextStart(fs, s, save.what);
    }
    EXPECT_EQ(
        std::string(kSaveJournalNotRemoved),
        "The save is complete, but FARSPAN.JNL could not be removed: remove it before the next host run.");
}

// The game as another add-on left it: ufo.hst and auxhost2.ini in lower
// case, the add-on's line in auxhost2.ini, no FARSPAN.HST yet.
void SetUpAnotherAddOnsGame(MemoryFileSystem& fs) {
    fs.AddDirectory("/w");
    fs.AddFile("/w/PLANET.NM", {});  // /w is the host's directory
    fs.AddDirectory(kGame);
    const FarspanConfig config = GameDir::DefaultConfig();
    const auto* c = reinterpret_cast<const uint8_t*>(&config);
    fs.AddFile(kGame + "/FSCONFIG.HST", std::vector<uint8_t>(c, c + sizeof config));
    fs.AddFile(kGame + "/auxhost2.ini", Text("OTHER.EXE GAME\r\n"));
    std::vector<uint8_t> ufos;
    for (int n = 1; n <= 12; ++n) {
        UfoObjectRecord r{};
        r.Color = 5;
        r.ParentId = 77;
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        ufos.insert(ufos.end(), p, p + sizeof r);
    }
    fs.AddFile(kGame + "/ufo.hst", ufos);
}

TEST(EditorSave, EachFailingListingOrStatusLookIsAFileErrorAndNothingIsSaved) {
    // Both saves on two games (the names in upper case; another add-on's
    // ufo.hst and auxhost2.ini), each listing and each status look failing in
    // turn: the save ends on the file error (or recovery keeps the game
    // stopped) and every file is as it was: no blank UFO records over
    // ufo.hst, no UFO.HST beside it, auxhost2.ini keeps the other line.
    const std::pair<const char*, void (*)(MemoryFileSystem&)> games[] = {
        {"upper case", SetUpEditorGame}, {"another add-on's spellings", SetUpAnotherAddOnsGame}};
    for (const auto& [game, setUp] : games) {
        for (const EditorSave& save : kSaves) {
            for (auto operation : {MemoryFileSystem::Operation::List, MemoryFileSystem::Operation::Inspect}) {
                const std::string what =
                    std::string(game) + ", " + save.what + ", " +
                    (operation == MemoryFileSystem::Operation::List ? "listing" : "status");
                MemoryFileSystem clean;
                setUp(clean);
                SaveOnce(clean, save);
                const int64_t calls = clean.Count(operation);
                ASSERT_GT(calls, 3) << what;
                std::set<std::string> named;
                for (int64_t n = 1; n <= calls; ++n) {
                    MemoryFileSystem fs;
                    setUp(fs);
                    const MemorySnapshot before = fs.Snapshot();
                    fs.FailAt(operation, n, {DosError::DeviceIo, "Input/output error"});
                    std::string error;
                    try {
                        SaveSession session(GameFiles(fs, "/w", "GAME", "GAME\\"));
                        if (session.Current() == SaveSession::State::Ready) session.Save(save.steps);
                        if (session.Current() == SaveSession::State::Stopped) error = "recovery";
                    } catch (const EditorFileError& e) {
                        EXPECT_EQ(e.errorNumber, DosError::DeviceIo) << what << " " << n;
                        error = e.fileName;
                    }
                    EXPECT_FALSE(error.empty()) << what << ": call " << n << " saved";
                    named.insert(error);
                    MemorySnapshot after = fs.Snapshot();
                    after.erase(kGame + "/FARSPAN.LCK");
                    EXPECT_EQ(after, before) << what << ": call " << n << " (" << error << ")";
                }
                // The files of the save are among those named.
                const std::set<std::string> files =
                    save.what == kSaves[0].what
                        ? std::set<std::string>{"FSCONFIG.HST", "AUXHOST2.INI"}
                        : std::set<std::string>{"UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"};
                for (const std::string& file : files) EXPECT_TRUE(named.count(file)) << what << ": " << file;
                if (HasFailure()) return;
            }
        }
    }
}

void PressOk(MemoryScreen& s) {
    s.Click(MainCells::kOkRow + 1, MainCells::kOkColumn + 3);
}

TEST(EditorSave, AGameLockedAtOkKeepsTheFormAndTheFilesAsTheyWere) {
    // Another program holds the game's lock: OK shows the box, the form stays,
    // nothing is written; once the lock is free, OK saves.
    EditorRun r;
    GameLock other;
    ASSERT_FALSE(other.Take(SystemFileSystem(), r.g.InGame("FARSPAN.LCK")));
    PressOk(r.screen);
    r.screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("Another farspan or fsconfig is working on this game;"));
        EXPECT_TRUE(r.screen.Shows("─ Game Locked ─"));
        EXPECT_FALSE(GameDir::Exists(r.g.InGame("FSCONFIG.HST")));
    });
    r.screen.Keys({Key::Enter});
    r.screen.Then([&] {
        EXPECT_TRUE(r.Main().Visible());
        other.Release();
    });
    PressOk(r.screen);
    r.screen.Then([&] { EXPECT_TRUE(GameDir::Exists(r.g.InGame("FSCONFIG.HST"))); });
    r.screen.Keys({Key::Escape});
    r.Execute();
}

TEST(EditorSave, AListingThatFailsAtOkOrAtTheNewGameShowsTheFileErrorBox) {
    // Another add-on's game. The listing after OK is pressed (the check of
    // one spelling each) fails, or the one after Yes (the count of the
    // farspans in play): the File Error box names the file, the editor ends
    // with status 1, and nothing of that save is written.
    struct Case {
        const char* named;
        bool atYes;
    };
    const Case cases[] = {{"FSCONFIG.HST", false}, {"FARSPAN.HST", true}};
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpAnotherAddOnsGame(fs);
        const MemorySnapshot before = fs.Snapshot();
        MemoryScreen screen(80, 25);
        Application app{screen};
        Editor editor(app, EditorEnvironment{"/w", "GAME", [] { return 0.5f; }, fs});
        const auto failNextListing = [&] {
            fs.FailAt(MemoryFileSystem::Operation::List, 1, {DosError::DeviceIo, "Input/output error"});
        };
        if (!c.atYes) screen.Then(failNextListing);
        PressOk(screen);
        if (c.atYes) screen.Then(failNextListing).Keys({'y'});
        screen.Then([&] {
            EXPECT_TRUE(screen.Shows(std::string("Error on file ") + c.named + ".")) << c.named;
            EXPECT_TRUE(screen.Shows("Error text: Input/output error  ERR: 57")) << c.named;
            EXPECT_TRUE(screen.Shows("─ File Error ─")) << c.named;
        });
        screen.Keys({Key::Enter});
        EXPECT_EQ(editor.Execute(), 1) << c.named;
        MemorySnapshot after = fs.Snapshot();
        after.erase(kGame + "/FARSPAN.LCK");
        if (c.atYes) {
            // The saves of OK stand; the new game's files are as they were.
            for (const char* name : {"/ufo.hst", "/UFO.HST", "/FARSPAN.HST", "/ALIENSHP.HST"}) {
                const auto now = after.find(kGame + name);
                const auto then = before.find(kGame + name);
                EXPECT_EQ(now == after.end(), then == before.end()) << name;
                if (now != after.end() && then != before.end()) {
                    EXPECT_EQ(now->second, then->second) << name;
                }
            }
        } else {
            EXPECT_EQ(after, before) << c.named;
        }
    }
}

TEST(EditorSave, AnInterruptedRunIsRecoveredInABoxBeforeTheForm) {
    // A journal left by a run killed before its commit point: the box says it
    // was undone, and the journal is gone before the form is shown.
    EditorRun r;
    GameDir::WriteBytes(r.g.InGame("FARSPAN.JNL"), {});
    r.screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("Recovered an interrupted run: its changes were undone."));
        EXPECT_FALSE(GameDir::Exists(r.g.InGame("FARSPAN.JNL")));
    });
    r.screen.Keys({Key::Enter});
    r.screen.Then([&] { EXPECT_TRUE(r.Main().Visible()); });
    r.screen.Keys({Key::Escape});
    r.Execute();
}

}  // namespace
