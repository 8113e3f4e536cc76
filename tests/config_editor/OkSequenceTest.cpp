// OK on the main form, driven through the MemoryScreen: the question, the
// files written for Yes and for No, the full UFO file, and file errors that
// end the editor with status 1 before the remaining steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorHarness.h"
#include "data/UfoMirror.h"
#include "store/GameLock.h"

using namespace MainCells;

namespace {

void PressOk(MemoryScreen& s) {
    s.Click(kOkRow + 1, kOkColumn + 3);
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> RecordBytes(const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

UfoObjectRecord Foreign() {
    UfoObjectRecord r{};
    r.Color = 4;
    r.Name = "Nebula";
    r.ParentId = 55;
    return r;
}

}  // namespace

TEST(OkSequence, AsksTheQuestionAfterSaving) {
    // OK: FSCONFIG.HST and AUXHOST2.INI are written before the question, which
    // is shown with its title and buttons, its long first line wrapped.
    EditorRun r;
    PressOk(r.screen);
    r.screen.Then([&] {
        EXPECT_TRUE(GameDir::Exists(r.g.InGame("FSCONFIG.HST")));
        EXPECT_TRUE(GameDir::Exists(r.g.InGame("AUXHOST2.INI")));
        const auto [row, column] =
            r.screen.Find("Would you like to initialize the Farspan database, the Alien Ship");
        ASSERT_GE(row, 0);
        EXPECT_EQ(r.screen.TextAt(row + 1, column, 70),
                  "database, and update the UFO database?  (Answering NO will leave all  ");
        EXPECT_EQ(r.screen.TextAt(row + 2, column, 17), "databases intact)");
        EXPECT_EQ(r.screen.TextAt(row + 3, column, 10), std::string(10, ' '));
        EXPECT_EQ(r.screen.TextAt(row + 4, column, 66),
                  "If you are starting a new game you should intialize all databases.");
        EXPECT_NE(r.screen.Row(row - 2).find("─ Farspan Configuration ─"), std::string::npos);
        EXPECT_NE(r.screen.Row(row + 6).find("[ Yes ]   [ No ]"), std::string::npos);
    });
    r.Execute();
}

TEST(OkSequence, NoWritesOnlyTheConfigurationAndAuxHost) {
    // A changed farspan count, OK, No: the two files hold the values and the
    // line; the three databases are not created; exit status 0.
    EditorRun r;
    r.Enter(kGatesRow, "12");
    PressOk(r.screen);
    r.screen.Keys({'n'});
    EXPECT_EQ(r.Execute(), 0);
    FarspanConfig expected = EditorDefaults();
    expected.NumberOfFarspans = 12;
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(expected));
    EXPECT_EQ(Text(GameDir::ReadBytes(r.g.InGame("AUXHOST2.INI"))), "FARSPAN.EXE GAME\r\n");
    for (const char* name : {"UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"})
        EXPECT_FALSE(GameDir::Exists(r.g.InGame(name))) << name;
}

TEST(OkSequence, YesPreparesANewGame) {
    // A fresh game directory, all defaults, OK, Yes: UFO.HST of 100 records
    // with the ancient farspan first, 40 farspan slots with the ancient in
    // slot 1, 20 free alien entries; exit status 0.
    EditorRun r;
    PressOk(r.screen);
    r.screen.Keys({'y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(EditorDefaults()));
    const auto ufo = GameDir::ReadBytes(r.g.InGame("UFO.HST"));
    ASSERT_EQ(ufo.size(), 7800u);
    EXPECT_EQ(std::vector<uint8_t>(ufo.begin(), ufo.begin() + 78), RecordBytes(AncientFarspanUfo()));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")).size(), 560u);
    EXPECT_EQ(RecordBytes(r.g.Farspan(1)), RecordBytes(MakeFarspan(1, 12, 2000, 2000, 0, 1, 0)));
    EXPECT_EQ(RecordBytes(r.g.Farspan(2)), RecordBytes(MakeFarspan(51, 0, -1, -1)));  // every draw 0.5
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0));
}

TEST(OkSequence, ANewGameReplacesEachFileWhereItStandsInAnySpelling) {
    // FARSPAN.HST and ALIENSHP.HST in a spelling of their own, one a symbolic
    // link to a file beside the game, one with mode 640: after OK and Yes the
    // entry keeps its spelling, the link stays a link and its target holds the
    // new game, the mode stays; no second spelling appears.
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links and modes are those of a POSIX disk";
#endif
    namespace fs = std::filesystem;
    struct Spelling {
        const char* farspan;
        const char* aliens;
    };
    const Spelling cases[] = {
        {"farspan.hst", "alienshp.hst"},
        {"Farspan.Hst", "ALIENSHP.HST"},
        {"FARSPAN.HST", "AlienShp.hst"},
    };
    for (const Spelling& c : cases) {
        SCOPED_TRACE(std::string(c.farspan) + " " + c.aliens);
        EditorRun r;
        const std::string target = r.g.InRoot("shared-farspan.bin");
        GameDir::WriteBytes(target, std::vector<uint8_t>(56, 0x33));
        fs::create_symlink(target, r.g.InGame(c.farspan));
        const std::string aliens = r.g.InGame(c.aliens);
        GameDir::WriteBytes(aliens, std::vector<uint8_t>(120, 0x44));
        fs::permissions(aliens, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        PressOk(r.screen);
        r.screen.Keys({'y'});
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_TRUE(fs::is_symlink(r.g.InGame(c.farspan)));
        const auto written = GameDir::ReadBytes(target);
        ASSERT_EQ(written.size(), 560u);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + sizeof(FarspanRecord)),
                  RecordBytes(MakeFarspan(1, 12, 2000, 2000, 0, 1, 0)));
        EXPECT_EQ(GameDir::ReadBytes(aliens), std::vector<uint8_t>(120, 0));
        EXPECT_EQ(fs::status(aliens).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        std::vector<std::string> spellings;
        for (const auto& entry : fs::directory_iterator(r.g.GamePath())) {
            std::string name = entry.path().filename().string();
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (name == "FARSPAN.HST" || name == "ALIENSHP.HST") spellings.push_back(name);
        }
        EXPECT_EQ(spellings.size(), 2u);
    }
}

TEST(OkSequence, YesForgetsTheLastRunAndNoKeepsIt) {
    // A new game has no run to recognise or take back: FARSPAN.LST goes with
    // Yes, and stays with No.
    for (const bool yes : {true, false}) {
        EditorRun r;
        GameDir::WriteBytes(r.g.InGame("FARSPAN.LST"), {1, 2, 3});
        PressOk(r.screen);
        r.screen.Keys({yes ? 'y' : 'n'});
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_EQ(GameDir::Exists(r.g.InGame("FARSPAN.LST")), !yes) << (yes ? "Yes" : "No");
    }
}

TEST(OkSequence, WithoutTheAncientFarspanSlotOneStartsFree) {
    // "Allow Ancient Farspan" cleared, OK there, then OK and Yes: no ancient
    // farspan in UFO.HST, slot 1 free with id 1; the toggle is saved as 0.
    EditorRun r;
    r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 3);
    r.screen.Click(ToggleCells::kAncientRow, ToggleCells::kColumn).Keys({Key::CtrlW});
    PressOk(r.screen);
    r.screen.Keys({'y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("UFO.HST")), std::vector<uint8_t>(7800, 0));
    EXPECT_EQ(RecordBytes(r.g.Farspan(1)), RecordBytes(MakeFarspan(1, 0, -1, -1)));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"))[16], 0);
}

TEST(OkSequence, AFullUfoFileStopsBeforeTheDatabases) {
    // 120 foreign UFO records and the ancient farspan allowed: after Yes the
    // "No Room For Farspan" message, then the end with status 1; the old
    // farspan and alien databases keep their contents, the configuration is saved.
    EditorRun r;
    for (int n = 1; n <= 120; ++n) r.g.PutUfo(n, Foreign());
    GameDir::WriteBytes(r.g.InGame("FARSPAN.HST"), std::vector<uint8_t>(28, 0x33));
    GameDir::WriteBytes(r.g.InGame("ALIENSHP.HST"), std::vector<uint8_t>(120, 0x44));
    PressOk(r.screen);
    r.screen.Keys({'y'}).Then([&] {
        EXPECT_TRUE(r.screen.Shows("The first 100 records in the UFO database is full!  The Ancient "));
        EXPECT_TRUE(r.screen.Shows("Farspan cannot be used until room is made in the database."));
        EXPECT_TRUE(r.screen.Shows("─ No Room For Farspan ─"));
    });
    r.screen.Keys({Key::Enter});
    EXPECT_EQ(r.Execute(), 1);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")), std::vector<uint8_t>(28, 0x33));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0x44));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(EditorDefaults()));
}

TEST(OkSequence, AFileErrorNamesTheFileAndRunsNoFurtherStep) {
    // A directory stands where a file should be: the message names the file
    // and the system's error text, the editor ends with status 1, and no
    // later step has written anything.
    struct Case {
        const char* blocked;
        bool yes;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"FSCONFIG.HST", true, {"AUXHOST2.INI", "UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"}},
        {"AUXHOST2.INI", true, {"UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"}},
        {"UFO.HST", true, {"FARSPAN.HST", "ALIENSHP.HST"}},
        {"FARSPAN.HST", true, {"ALIENSHP.HST"}},
    };
    for (const Case& c : cases) {
        EditorRun r;
        std::filesystem::create_directory(r.g.InGame(c.blocked));
        // An FSCONFIG.HST that cannot be read is reported once at start-up already.
        if (std::string(c.blocked) == "FSCONFIG.HST") r.screen.Keys({Key::Enter});
        PressOk(r.screen);
        r.screen.Keys({c.yes ? 'y' : 'n'}).Then([&] {
            EXPECT_TRUE(r.screen.Shows(std::string("Error on file ") + c.blocked + ".")) << c.blocked;
            EXPECT_TRUE(r.screen.Shows("─ File Error ─")) << c.blocked;
            // The system's own reason beside the DOS number.
            EXPECT_TRUE(r.screen.Shows("Error text: Is a directory  ERR: 75")) << c.blocked;
        });
        r.screen.Keys({Key::Enter});
        EXPECT_EQ(r.Execute(), 1) << c.blocked;
        for (const char* name : c.absent)
            EXPECT_FALSE(GameDir::Exists(r.g.InGame(name))) << c.blocked << " " << name;
    }
}

TEST(OkSequence, TheConfiguredCountOfFarspansIsWritten) {
    // Ten farspans and no ancient farspan: FARSPAN.HST holds 10 slots, ids
    // 1 and nine distinct others.
    EditorRun r;
    r.Enter(kGatesRow, "10");
    r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 3);
    r.screen.Click(ToggleCells::kAncientRow, ToggleCells::kColumn).Keys({Key::CtrlW});
    PressOk(r.screen);
    r.screen.Keys({'Y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")).size(), 140u);
    EXPECT_EQ(r.g.Farspan(1).Id, 1);
}

TEST(OkSequence, TheNewGameQuestionStartsOnNoAndEscAnswersNo) {
    // Keys at the question and whether the databases are made afresh: two
    // Enters (OK, then the question) keep a running game.
    const TestCase<std::vector<int>, bool> cases[] = {
        {{Key::Enter}, false}, {{Key::Escape}, false}, {{'n'}, false},
        {{'y'}, true},         {{'Y'}, true},          {{Key::Tab, Key::Enter}, true},
    };
    for (const auto& c : cases) {
        EditorRun r;
        r.screen.Keys({Key::BackTab, Key::BackTab, Key::Enter});  // OK, from the farspan count
        for (int key : c.input) r.screen.Keys({key});
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_TRUE(GameDir::Exists(r.g.InGame("FSCONFIG.HST")));
        EXPECT_EQ(GameDir::Exists(r.g.InGame("FARSPAN.HST")), c.expected) << c.input.front();
        EXPECT_EQ(GameDir::Exists(r.g.InGame("UFO.HST")), c.expected) << c.input.front();
    }
}

TEST(OkSequence, FarspansPlayersOwnAreNamedBeforeANewGameRemovesThem) {
    // FARSPAN.HST's slots (owners; slot n holds Id n + 5), the farspan count
    // saved, and the second question Yes then asks ("" when none): No is its
    // first answer, so Enter keeps the databases and Y makes them afresh. A new
    // game removes every player's farspan of the forty slots, so each is
    // counted and named, past the count saved too.
    struct In {
        std::vector<int> owners;
        const char* count;
        bool pastTheCount = false;  // OK first asks about them, and is answered Yes
    };
    std::vector<int> slot40(40, 0);
    slot40[0] = 12;
    slot40[1] = 3;
    slot40[6] = 5;
    slot40[39] = 11;
    const TestCase<In, const char*> cases[] = {
        {{{12, 0, 0}, "3"}, ""},
        {{{12, 3, 0}, "3"}, "1 farspan in play (F07) will be removed. Start a new game?"},
        {{{12, 3, 11, 1, 13, 0}, "6"},
         "3 farspans in play (F07, F08, F09) will be removed. Start a new game?"},
        {{{12, 0, 4}, "2", true}, "1 farspan in play (F08) will be removed. Start a new game?"},
        {{slot40, "3", true}, "3 farspans in play (F07, F12, F45) will be removed. Start a new game?"},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            EditorRun r;
            const std::string what = std::string(c.expected) + (yes ? " yes" : " enter");
            for (size_t i = 0; i < c.input.owners.size(); ++i)
                r.g.PutFarspan(static_cast<int>(i + 1),
                               MakeFarspan(static_cast<int>(i + 6), c.input.owners[i], 9, 9));
            const auto before = GameDir::ReadBytes(r.g.InGame("FARSPAN.HST"));
            r.Enter(kGatesRow, c.input.count);
            PressOk(r.screen);
            if (c.input.pastTheCount) r.screen.Keys({'y'});
            r.screen.Keys({'y'}).Then([&] {
                const bool asks = *c.expected != '\0';
                EXPECT_EQ(r.screen.Shows("─ New Game ─"), asks) << what;
                if (asks) {
                    EXPECT_TRUE(r.screen.Shows(c.expected)) << what;
                    EXPECT_TRUE(r.screen.Shows("[ Yes ]   [ No ]")) << what;
                }
            });
            if (*c.expected != '\0') r.screen.Keys({yes ? 'y' : Key::Enter});
            EXPECT_EQ(r.Execute(), 0) << what;
            const bool created = yes || *c.expected == '\0';
            EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")) == before, !created) << what;
            EXPECT_EQ(GameDir::Exists(r.g.InGame("ALIENSHP.HST")), created) << what;
        }
    }
}

// The text of the message box titled title: its rows between the borders,
// joined at the blanks they were wrapped at.
std::string BoxText(const MemoryScreen& s, const std::string& title) {
    const int top = s.Find("─ " + title + " ─").first;
    if (top < 0) return "";
    std::string text;
    for (int row = top + 1; row < s.Height() && s.Row(row).find("[ Yes ]") == std::string::npos; ++row) {
        const std::string line = s.Row(row);
        const size_t left = line.find("│");
        const size_t right = left == std::string::npos ? left : line.find("│", left + 3);
        if (right == std::string::npos) break;
        std::string inner = line.substr(left + 3, right - left - 3);
        inner.erase(0, inner.find_first_not_of(' '));
        inner.erase(inner.find_last_not_of(' ') + 1);
        if (!inner.empty()) text += (text.empty() ? "" : " ") + inner;
    }
    return text;
}

TEST(OkSequence, ALowerNumberAsksBeforeLeavingPlayersFarspansOut) {
    // FARSPAN.HST: the ancient farspan F01, F07 of race 3, a free slot, F12 of
    // race 5, a farspan of race 12 (not a player's). OK with a number below a
    // slot of a player's farspan asks first, naming them, starting on No: No
    // (Enter) keeps the form and saves nothing (Ctrl+W then leaves); Yes goes
    // on to the saves and the new-game question (No).
    const std::string tail =
        ": the turn will no longer process them, though they stay in FARSPAN.HST and on the players' maps "
        "until the number is raised again. Save anyway?";
    const TestCase<const char*, std::string> cases[] = {
        {"1", "2 farspans in play (F07, F12) are in slots past 1" + tail},
        {"3",
         "1 farspan in play (F12) is in a slot past 3: the turn will no longer process it, though it stays "
         "in "
         "FARSPAN.HST and on the players' maps until the number is raised again. Save anyway?"},
        {"4", ""},
        {"40", ""},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            const auto trace = c.Trace();
            SCOPED_TRACE(yes ? "Yes" : "No");
            EditorRun r;
            const FarspanRecord slots[] = {MakeFarspan(1, 12, 2000, 2000, 0, 1),
                                           MakeFarspan(7, 3, 10, 10, 0, 2), MakeFarspan(33, 0, -1, -1),
                                           MakeFarspan(12, 5, 20, 20, 0, 3),
                                           MakeFarspan(14, 12, 30, 30, 0, 4)};
            for (int n = 1; n <= 5; ++n) r.g.PutFarspan(n, slots[n - 1]);
            const auto before = GameDir::ReadBytes(r.g.InGame("FARSPAN.HST"));
            r.Enter(kGatesRow, c.input);
            PressOk(r.screen);
            const bool asks = !c.expected.empty();
            r.screen.Then([&] {
                EXPECT_EQ(BoxText(r.screen, "Number of Farspans"), c.expected);
                if (asks) {
                    EXPECT_TRUE(r.screen.Shows("[ Yes ]   [ No ]"));
                    EXPECT_FALSE(GameDir::Exists(r.g.InGame("FSCONFIG.HST")));
                }
            });
            const bool saves = !asks || yes;
            if (asks) {
                r.screen.Keys({yes ? 'y' : Key::Enter});
                if (!yes)
                    r.screen
                        .Then([&] {
                            EXPECT_FALSE(r.screen.Shows("─ Number of Farspans ─"));
                            EXPECT_EQ(r.FocusName(), "Farspan.btnOK");
                        })
                        .Keys({Key::CtrlW, 'y'});
            }
            if (saves) r.screen.Keys({'n'});
            EXPECT_EQ(r.Execute(), 0);
            EXPECT_EQ(GameDir::Exists(r.g.InGame("FSCONFIG.HST")), saves);
            EXPECT_EQ(GameDir::Exists(r.g.InGame("AUXHOST2.INI")), saves);
            if (saves) {
                EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"))[0], std::atoi(c.input));
            }
            EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")), before);
        }
    }
}

TEST(OkSequence, OkRefusesWhatTheTurnProcessorWouldRefuse) {
    // A configuration loaded with bad values and never edited: OK names every
    // bad item with its range and the form holding it, saves nothing, and
    // puts the focus on the first bad item of the main form. An alien ship
    // maximum of 0 is one the turn processor accepts: it is saved.
    struct Case {
        const char* name;
        std::function<void(FarspanConfig&)> spoil;
        std::vector<const char*> named;
        const char* focus;  // nullptr: saved
    };
    const Case cases[] = {
        {"tritanium 3000",
         [](FarspanConfig& c) { c.TritaniumCost = 3000; },
         {"Tritanium: 3000 (50 to 1500, Edit Mineral Costs)"},
         "Farspan.btnOK"},
        {"range and supplies",
         [](FarspanConfig& c) {
             c.VisibilityRange = 10;
             c.SuppliesCost = 0;
         },
         {"Range that Farspans are visible to others: 10 (20 to 5000, main form)",
          "Supplies: 0 (50 to 1500, Edit Mineral Costs)"},
         "Farspan.txtVisibilityRange"},
        {"chance and cargo",
         [](FarspanConfig& c) {
             c.ChanceLost = 2.5f;
             c.TritaniumCost = 651;
             c.DuraniumCost = 650;
             c.MolybdenumCost = 650;
             c.SuppliesCost = 650;
         },
         {"Chance ship will be lost in Hyperspace: 2.5 (0.1 to 1, main form)",
          "Cargo Total: 2601 (at most 2600, Edit Mineral Costs)"},
         "Farspan.txtChanceLost"},
        {"no alien ships", [](FarspanConfig& c) { c.MaxAlienShips = 0; }, {}, nullptr},
    };
    for (const Case& c : cases) {
        EditorRun r;
        FarspanConfig stored = GameDir::DefaultConfig();
        c.spoil(stored);
        r.g.WriteConfig(stored);
        const auto before = GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"));
        PressOk(r.screen);
        r.screen.Then([&] {
            EXPECT_EQ(r.screen.Shows("─ Bad Configuration ─"), c.focus != nullptr) << c.name;
            for (const char* line : c.named) EXPECT_TRUE(r.screen.Shows(line)) << c.name << ": " << line;
        });
        r.screen.Keys({Key::Enter}).Then([&] {
            if (c.focus != nullptr) {
                EXPECT_EQ(r.FocusName(), c.focus) << c.name;
            }
        });
        r.Execute();
        if (c.focus != nullptr) {
            EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), before) << c.name;
            EXPECT_FALSE(GameDir::Exists(r.g.InGame("AUXHOST2.INI"))) << c.name;
        } else {
            EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"))[10], 0) << c.name;
        }
    }
}

TEST(OkSequence, TheEndSaysWhatWasSavedInOneLine) {
    // How the editor ends and the line it leaves for standard output.
    struct Case {
        const char* name;
        std::function<void(EditorRun&)> script;
        int status;
        std::string outcome;
    };
    const Case cases[] = {
        {"Cancel", [](EditorRun& r) { r.screen.Click(kCancelRow + 1, kCancelColumn + 3); }, 0,
         "Nothing saved"},
        {"OK, No",
         [](EditorRun& r) {
             PressOk(r.screen);
             r.screen.Keys({'n'});
         },
         0, "Saved FSCONFIG.HST and AUXHOST2.INI in <dir>; the game's databases kept"},
        {"OK, Yes",
         [](EditorRun& r) {
             PressOk(r.screen);
             r.screen.Keys({'y'});
         },
         0, "Saved FSCONFIG.HST and AUXHOST2.INI in <dir>; new game databases created"},
        {"Ctrl+C at the question",
         [](EditorRun& r) {
             PressOk(r.screen);
             r.screen.Keys({Key::CtrlC});
         },
         Application::kInterruptStatus,
         "Saved FSCONFIG.HST and AUXHOST2.INI in <dir>; the game's databases kept"},
        {"UFO.HST in the way",
         [](EditorRun& r) {
             std::filesystem::create_directory(r.g.InGame("UFO.HST"));
             PressOk(r.screen);
             r.screen.Keys({'y', Key::Enter});
         },
         1, "Saved FSCONFIG.HST and AUXHOST2.INI in <dir>; Error on file UFO.HST: Is a directory (ERR: 75)"},
    };
    for (const Case& c : cases) {
        EditorRun r;
        c.script(r);
        EXPECT_EQ(r.Execute(), c.status) << c.name;
        std::string expected = c.outcome;
        if (const size_t at = expected.find("<dir>"); at != std::string::npos)
            expected.replace(at, 5, r.g.GamePath());
        EXPECT_EQ(r.editor->Outcome(), expected) << c.name;
    }
}

TEST(OkSequence, APathWithABlankKeepsTheAuxHostLine) {
    // The game directory "my game": the configuration is saved there, the
    // FARSPAN.EXE line of AUXHOST2.INI stays as it was, and a box says why
    // and what to do.
    EditorRun r;
    std::filesystem::create_directory(r.g.InRoot("my game"));
    GameDir::WriteBytes(r.g.InRoot("my game/AUXHOST2.INI"), {'A', '\r', '\n'});
    r.Enter(kGamePathRow, "my game", kGamePathColumn);
    PressOk(r.screen);
    r.screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("─ AUXHOST2.INI Not Changed ─"));
        EXPECT_TRUE(r.screen.Shows("contains a blank"));
    });
    r.screen.Keys({Key::Enter, 'n'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InRoot("my game/FSCONFIG.HST")), ConfigBytes(EditorDefaults()));
    EXPECT_EQ(Text(GameDir::ReadBytes(r.g.InRoot("my game/AUXHOST2.INI"))), "A\r\n");
    const std::string directory = r.g.InRoot("my game");
    EXPECT_EQ(r.editor->Outcome(), "Saved FSCONFIG.HST in " + directory +
                                       "; AUXHOST2.INI left as it was; the game's databases kept");
}

TEST(OkSequence, TheLockOfTheSaveIsHeldUntilTheHostHasAnsweredItsQuestions) {
    // FARSPAN.HST holds F07 of race 3. From OK's save until the host has
    // answered what it asks about the files it read, another program finds
    // the game locked; once the editor has ended, the lock is free.
    struct In {
        std::vector<int> keys;  // after OK
        const char* showing;    // the box on the screen then ("": the editor has ended)
    };
    const TestCase<In, bool> cases[] = {
        {{{}, "Would you like to initialize the Farspan database"}, true},
        {{{'y'}, "─ New Game ─"}, true},
        {{{Key::Enter}, ""}, false},
        {{{'y', Key::Enter}, ""}, false},
    };
    for (const auto& c : cases) {
        EditorRun r;
        r.g.PutFarspan(1, MakeFarspan(7, 3, 9, 9));
        PressOk(r.screen);
        for (const int key : c.input.keys) r.screen.Keys({key});
        const auto lockedForAnother = [&] {
            GameLock other;
            return other.Take(SystemFileSystem(), r.g.InGame("FARSPAN.LCK")).dos == DosError::FileAlreadyOpen;
        };
        bool locked = false;
        if (*c.input.showing != '\0') {
            r.screen.Then([&] {
                EXPECT_TRUE(r.screen.Shows(c.input.showing)) << c.input.showing;
                locked = lockedForAnother();
            });
            r.screen.Keys({Key::Escape});
        }
        EXPECT_EQ(r.Execute(), 0) << c.input.showing;
        if (*c.input.showing == '\0') locked = lockedForAnother();
        EXPECT_EQ(locked, c.expected) << c.input.showing << " " << c.input.keys.size();
    }
}
