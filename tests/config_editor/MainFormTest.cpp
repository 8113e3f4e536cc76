// The main form on a MemoryScreen: where it and its controls stand, the
// focus order, the acceptance and restore rules of the numeric fields, the
// game path field, LoadConfig, and the ways to leave without saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorHarness.h"

using namespace MainCells;

namespace {

struct Cell {
    int row, column;
    const char* text;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    GameDir::WriteBytes(path, bytes);
}

bool NothingSaved(const GameDir& g) {
    return !GameDir::Exists(g.InGame("FSCONFIG.HST")) && !GameDir::Exists(g.InGame("AUXHOST2.INI"));
}

}  // namespace

TEST(MainForm, StandsAtItsCells) {
    // No configuration file, 80 columns: the form at row 1, column 3, every
    // caption, initial text and button where the form's table puts it.
    EditorRun r;
    r.Execute();
    const Cell cells[] = {
        {1, 3, "┌"},
        {1, 76, "┐"},
        {22, 3, "└"},
        {22, 76, "┘"},
        {1, 28, " Farspan Configuration "},
        {3, 5, "┌ Configuration Items ─"},
        {4, 33, "Number of Farspans:   40      (1-40)      "},
        {5, 26, "Damage to destroy Farspan:   500     (250-1500)  "},
        {6, 15, "Chance ship will be lost in Hyperspace: 0.5     (0.1%-1.0%) "},
        {7, 10, "Range that Farspans are visible to others:   50      (20-5000)   "},
        {8, 16, "Maximum number of alien ships in play: 20      (1-20)      "},
        {9, 23, "Chance of alien ship appearing: 2       (0%-10%)    "},
        {10, 12, "┌──────────────────────┐"},
        {11, 12, "│  Edit Mineral Costs  │"},
        {11, 44, "│     Edit Toggles     │"},
        {14, 5, "┌ Path to Game Directory ─"},
        {15, 7, "GAME\\"},
        {17, 5, "┌───"},
        {18, 7, "        Farspan -- Version 2.00        "},
        {19, 49, "│    OK    │"},
        {19, 63, "│  Cancel  │"},
        {20, 63, "└──────────┘"},
    };
    for (const Cell& c : cells) {
        std::string expected = c.text;
        int cellsLong = 0;
        for (char ch : expected) cellsLong += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        EXPECT_EQ(r.screen.TextAt(c.row, c.column, cellsLong), expected)
            << "row " << c.row << " column " << c.column;
    }
    EXPECT_EQ(r.screen.TextAt(3, 75, 2), "┐│");  // Frame2 ends one cell inside the form's border
    EXPECT_EQ(r.screen.TextAt(15, kGamePathColumn + 66, 2), " │");  // the path box is 67 wide
}

TEST(MainForm, IsCentredOnTheScreenWidth) {
    // The left column is (width - 74) / 2 rounded half to even.
    const TestCase<int, int> cases[] = {{80, 3}, {81, 4}, {83, 4}, {85, 6}, {100, 13}};
    for (const auto& c : cases) {
        EditorRun r(c.input, 25);
        r.Execute();
        EXPECT_EQ(r.Main().Left, c.expected) << "width " << c.input;
        EXPECT_EQ(r.Main().Top, 1) << "width " << c.input;
        EXPECT_EQ(r.screen.At(1, c.expected), U'┌') << "width " << c.input;
    }
}

TEST(MainForm, TabWalksTheFocusOrder) {
    // The focus starts in the farspan count with its text selected; Tab walks
    // the designed order and comes back.
    EditorRun r;
    std::vector<std::string> seen;
    r.screen.Then([&] {
        seen.push_back(r.FocusName());
        EXPECT_EQ(r.Main()["txtNumberOfGates"].SelLength, 2);
        EXPECT_EQ(r.screen.StyleAt(kGatesRow, kBoxColumn), Style::Selected);
    });
    for (int i = 0; i < 11; ++i) r.screen.Keys({Key::Tab}).Then([&] { seen.push_back(r.FocusName()); });
    r.Execute();
    const std::vector<std::string> expected = {"Farspan.txtNumberOfGates", "Farspan.txtDamageToDestroy",
                                               "Farspan.txtChanceLost",    "Farspan.txtVisibilityRange",
                                               "Farspan.txtMaxAlienShips", "Farspan.txtChanceOfAlien",
                                               "Farspan.btnEditToggles",   "Farspan.txtGamePath",
                                               "Farspan.btnCancel",        "Farspan.btnOK",
                                               "Farspan.btnEditMinerals",  "Farspan.txtNumberOfGates"};
    EXPECT_EQ(seen, expected);
}

TEST(MainForm, StartsFromTheDesignedValuesWithoutAFile) {
    // No FSCONFIG.HST: WorkingConfig holds the initial contents of every control.
    EditorRun r;
    r.Execute();
    EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(EditorDefaults()));
}

TEST(MainForm, AcceptsOrRefusesEachNumericField) {
    // A text typed into a field and Enter: accepted (the value WorkingConfig
    // then holds, and the box shows it where the field cannot keep the text
    // as typed) or refused (a text that is no number in a box of its own,
    // else the field's message; nothing changed, the text as typed).
    struct In {
        int row;
        const char* text;
    };
    struct Out {
        double stored;  // -1: refused
        const char* message;
        const char* shown = nullptr;  // the box's text afterwards; nullptr: as typed
    };
    auto box = [](int row) -> std::string {
        switch (row) {
            case kGatesRow:
                return "txtNumberOfGates";
            case kDamageRow:
                return "txtDamageToDestroy";
            case kChanceLostRow:
                return "txtChanceLost";
            case kVisibilityRow:
                return "txtVisibilityRange";
            case kMaxAliensRow:
                return "txtMaxAlienShips";
            default:
                return "txtChanceOfAlien";
        }
    };
    auto field = [](const FarspanConfig& c, int row) -> double {
        switch (row) {
            case kGatesRow:
                return c.NumberOfFarspans;
            case kDamageRow:
                return c.DamageToDestroy;
            case kChanceLostRow:
                return c.ChanceLost;
            case kVisibilityRow:
                return c.VisibilityRange;
            case kMaxAliensRow:
                return c.MaxAlienShips;
            default:
                return c.ChanceOfAlien;
        }
    };
    const char* gates = "Illegal value for Number of Farspans.";
    const char* damage = "Illegal value for Damage To Destroy Farspans.";
    const char* lost = "Illegal value for Chance To Be Lost.";
    const char* range = "Illegal value for Visibility Range.";
    const char* ships = "Illegal value for Maximum Number of Alien Ships.";
    const char* alien = "Illegal value for Chance Of Alien Ship.";
    const char* notANumber = "Not A Number";
    const TestCase<In, Out> cases[] = {
        {{kGatesRow, "100"}, {-1, gates}},  // the whole text counts
        {{kGatesRow, "12"}, {12, nullptr}},
        {{kGatesRow, "1"}, {1, nullptr}},
        {{kGatesRow, "40"}, {40, nullptr}},
        {{kGatesRow, "41"}, {-1, gates}},
        {{kGatesRow, "0"}, {-1, gates}},
        {{kGatesRow, "-1"}, {-1, gates}},
        {{kGatesRow, "x7"}, {-1, "Illegal value for Number of Farspans: not a number."}},
        {{kGatesRow, "12abc"}, {-1, "Illegal value for Number of Farspans: not a number."}},
        {{kGatesRow, ""}, {-1, "Illegal value for Number of Farspans: not a number."}},
        {{kGatesRow, " 12 "}, {12, nullptr}},
        {{kGatesRow, "2.5"}, {2, nullptr, "2"}},
        {{kDamageRow, "250"}, {250, nullptr}},
        {{kDamageRow, "1500"}, {1500, nullptr}},
        {{kDamageRow, "15000"}, {-1, damage}},
        {{kDamageRow, "1500.49"}, {1500, nullptr, "1500"}},
        {{kDamageRow, "5e2"}, {500, nullptr}},
        {{kDamageRow, "249"}, {-1, damage}},
        {{kDamageRow, "1501"}, {-1, damage}},
        {{kChanceLostRow, "0.25"}, {0.25f, nullptr}},
        {{kChanceLostRow, "1,5"}, {-1, "Illegal value for Chance To Be Lost: not a number."}},
        {{kChanceLostRow, "0.5."}, {-1, "Illegal value for Chance To Be Lost: not a number."}},
        {{kChanceLostRow, "0.15"}, {0.15f, nullptr}},
        {{kChanceLostRow, ".25"}, {0.25f, nullptr}},
        {{kChanceLostRow, "0.1"}, {0.1f, nullptr}},
        {{kChanceLostRow, "1.0"}, {1.0f, nullptr}},
        {{kChanceLostRow, "0.05"}, {-1, lost}},
        {{kChanceLostRow, "0.09999"}, {-1, lost}},
        {{kChanceLostRow, "1.00001"}, {-1, lost}},
        {{kChanceLostRow, "1.1"}, {-1, lost}},
        {{kVisibilityRow, "20"}, {20, nullptr}},
        {{kVisibilityRow, "50000"}, {-1, range}},
        {{kVisibilityRow, "5000"}, {5000, nullptr}},
        {{kVisibilityRow, "19"}, {-1, range}},
        {{kMaxAliensRow, "0.6"}, {1, nullptr, "1"}},
        {{kMaxAliensRow, "20"}, {20, nullptr}},
        {{kMaxAliensRow, "0.4"}, {-1, ships}},
        {{kMaxAliensRow, "21"}, {-1, ships}},
        {{kChanceOfAlienRow, "2.5"}, {2, nullptr, "2"}},
        {{kChanceOfAlienRow, "3.5"}, {4, nullptr, "4"}},
        {{kChanceOfAlienRow, "1e"}, {-1, "Illegal value for Chance Of Alien Ship: not a number."}},
        {{kChanceOfAlienRow, "0"}, {0, nullptr}},
        {{kChanceOfAlienRow, "10"}, {10, nullptr}},
        {{kChanceOfAlienRow, "10.4"}, {-1, alien}},
        {{kChanceOfAlienRow, "-0.4"}, {-1, alien}},
        {{kChanceOfAlienRow, "9e99"}, {-1, alien}},
    };
    for (const auto& c : cases) {
        EditorRun r;
        r.Enter(c.input.row, c.input.text);
        r.Execute();
        const std::string what = std::string("row ") + std::to_string(c.input.row) + " text " + c.input.text;
        const double before = field(EditorDefaults(), c.input.row);
        if (c.expected.message == nullptr) {
            EXPECT_EQ(field(r.Working(), c.input.row), c.expected.stored) << what;
            EXPECT_FALSE(r.screen.Shows("Value Out Of Range")) << what;
        } else {
            const bool number = std::string(c.expected.message).find("not a number") == std::string::npos;
            EXPECT_EQ(field(r.Working(), c.input.row), before) << what;
            EXPECT_TRUE(r.screen.Shows(c.expected.message)) << what;
            EXPECT_TRUE(
                r.screen.Shows(number ? "─ Value Out Of Range ─" : std::string("─ ") + notANumber + " ─"))
                << what;
            EXPECT_TRUE(r.screen.Shows("[ OK ]")) << what;
        }
        EXPECT_EQ(r.Main()[box(c.input.row)].Text, c.expected.shown ? c.expected.shown : c.input.text)
            << what;
    }
}

TEST(MainForm, LeavingARefusedFieldKeepsTheFocusThere) {
    // 50 farspans and Tab: the message, then the focus is back in the box with
    // its text selected; a click on OK instead is cancelled the same way and
    // saves nothing.
    EditorRun r;
    r.screen.Type("50").Keys({Key::Tab}).Then([&] {
        EXPECT_TRUE(r.screen.Shows("Illegal value for Number"));
    });
    r.screen.Keys({Key::Enter}).Then([&] {
        EXPECT_EQ(r.FocusName(), "Farspan.txtNumberOfGates");
        EXPECT_EQ(r.Main()["txtNumberOfGates"].SelLength, 2);
    });
    r.screen.Click(kOkRow + 1, kOkColumn + 3).Then([&] {
        EXPECT_TRUE(r.screen.Shows("Illegal value for Number"));
    });
    r.screen.Keys({Key::Enter});
    r.Execute();
    EXPECT_EQ(r.FocusName(), "Farspan.txtNumberOfGates");
    EXPECT_EQ(r.Working().NumberOfFarspans, 40);
    EXPECT_FALSE(r.screen.Shows("Would you like"));
    EXPECT_TRUE(NothingSaved(r.g));
}

TEST(MainForm, EscPutsTheAcceptedValueBack) {
    // Chance of loss: after 0.25 was accepted and 0.9 typed, Esc shows
    // ".25"; untouched, Esc shows the stored 0.5 as ".5".
    {
        EditorRun r;
        r.Enter(kChanceLostRow, "0.25")
            .screen.Keys({Key::End, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace});
        r.screen.Type("0.9").Keys({Key::Escape});
        r.Execute();
        EXPECT_EQ(r.Main()["txtChanceLost"].Text, ".25");
        EXPECT_EQ(r.Working().ChanceLost, 0.25f);
    }
    {
        EditorRun r;
        r.screen.Click(kChanceLostRow, kBoxColumn).Keys({Key::Escape});
        r.Execute();
        EXPECT_EQ(r.Main()["txtChanceLost"].Text, ".5");
    }
    {
        EditorRun r;
        r.Enter(kGatesRow, "123").screen.Keys({Key::Enter, Key::Escape});
        r.Execute();
        EXPECT_EQ(r.Main()["txtNumberOfGates"].Text, "40");
    }
}

TEST(MainForm, LoadConfigFillsAllThreeForms) {
    // A stored configuration shows in every field as its number text, the
    // toggles in the check boxes (any non-zero value checked), the costs in
    // the minerals form; WorkingConfig then holds those values.
    EditorRun r;
    FarspanConfig c{};
    c.NumberOfFarspans = 12;
    c.DamageToDestroy = 750;
    c.ChanceLost = 0.25f;
    c.VisibilityRange = 300;
    c.MaxAlienShips = 5;
    c.CloakedCanUse = 0;
    c.GravitonicCanUse = -1;
    c.AllowAncient = 2;
    c.ChanceOfAlien = 7;
    c.AllowAlienShips = 1;
    c.NeutroniumCost = 800;
    c.TritaniumCost = 650;
    c.DuraniumCost = 650;
    c.MolybdenumCost = 650;
    c.SuppliesCost = 650;
    r.g.WriteConfig(c);
    r.Execute();
    EXPECT_EQ(r.screen.TextAt(kGatesRow, kBoxColumn, 7), "12     ");
    EXPECT_EQ(r.screen.TextAt(kDamageRow, kBoxColumn, 7), "750    ");
    EXPECT_EQ(r.screen.TextAt(kChanceLostRow, kBoxColumn, 7), ".25    ");
    EXPECT_EQ(r.screen.TextAt(kVisibilityRow, kBoxColumn, 7), "300    ");
    EXPECT_EQ(r.screen.TextAt(kMaxAliensRow, kBoxColumn, 7), "5      ");
    EXPECT_EQ(r.screen.TextAt(kChanceOfAlienRow, kBoxColumn, 7), "7      ");
    EXPECT_EQ(r.Toggles()["chkCloaked"].Value, 0);
    EXPECT_EQ(r.Toggles()["chkGravitonic"].Value, 1);
    EXPECT_EQ(r.Toggles()["chkAllowAncient"].Value, 1);
    EXPECT_EQ(r.Minerals()["txtNeutronium"].Text, "800");
    EXPECT_EQ(r.Minerals()["txtSupplies"].Text, "650");
    FarspanConfig expected = c;
    expected.GravitonicCanUse = 1;
    expected.AllowAncient = 1;
    EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(expected));
}

TEST(MainForm, LoadConfigIgnoresTwentyBytesAndReadsTheFirst32) {
    // A 20-byte file is not read (designed values); a 40-byte file is read
    // from its first 32 bytes; a 10-byte file reads the rest as zero.
    const FarspanConfig stored = [] {
        FarspanConfig c = GameDir::DefaultConfig();
        c.NumberOfFarspans = 7;
        return c;
    }();
    auto bytes = ConfigBytes(stored);
    {
        EditorRun r;
        WriteFile(r.g.InGame("FSCONFIG.HST"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20));
        r.Execute();
        EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(EditorDefaults()));
    }
    {
        EditorRun r;
        auto longer = bytes;
        longer.resize(40, 0x7F);
        WriteFile(r.g.InGame("FSCONFIG.HST"), longer);
        r.Execute();
        EXPECT_EQ(ConfigBytes(r.Working()), bytes);
    }
    {
        EditorRun r;
        WriteFile(r.g.InGame("FSCONFIG.HST"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
        r.Execute();
        FarspanConfig expected{};
        std::memcpy(&expected, bytes.data(), 10);
        EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(expected));
        EXPECT_EQ(r.Main()["txtVisibilityRange"].Text, "50");  // the last field the 10 bytes hold
        EXPECT_EQ(r.Main()["txtMaxAlienShips"].Text, "0");
        EXPECT_EQ(r.Minerals()["txtSupplies"].Text, "0");
    }
}

TEST(MainForm, AnUnreadableConfigurationIsReportedAndTheDefaultsShown) {
    // FSCONFIG.HST is a directory: a message names the file; the designed
    // values stay.
    EditorRun r;
    std::filesystem::create_directory(r.g.InGame("FSCONFIG.HST"));
    r.screen.Then([&] { EXPECT_TRUE(r.screen.Shows("FSCONFIG.HST could not be read.")); });
    r.screen.Keys({Key::Enter});
    r.Execute();
    EXPECT_FALSE(r.screen.Shows("could not be read"));
    EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(EditorDefaults()));
}

TEST(MainForm, TheCommandLineDirectoryIsCheckedAfterTheFormShows) {
    // A game directory that exists, named in lower case on disk: its
    // configuration is loaded and the path shows upper-cased with its
    // backslash. One that does not exist: designed values, and the path
    // message right after the form is shown; afterwards the focus is in the
    // path field with its text selected.
    {
        EditorRun r;
        std::filesystem::create_directory(r.g.InRoot("lowgame"));
        FarspanConfig c = GameDir::DefaultConfig();
        WriteFile(r.g.InRoot("lowgame/FSCONFIG.HST"), ConfigBytes(c));
        r.commandLine = "lowgame";
        r.Execute();
        EXPECT_EQ(r.editor->GamePath(), "LOWGAME\\");
        EXPECT_EQ(r.screen.TextAt(kGamePathRow, kGamePathColumn, 9), "LOWGAME\\ ");
        EXPECT_EQ(r.Working().NumberOfFarspans, 10);
        EXPECT_FALSE(r.screen.Shows("Directory Not Found"));
    }
    {
        EditorRun r;
        r.commandLine = "nope";
        r.screen.Then([&] {
            EXPECT_TRUE(r.screen.Shows("Farspan -- Version 2.00"));
            EXPECT_TRUE(r.screen.Shows("Not a valid DOS path for Game Path."));
            EXPECT_TRUE(r.screen.Shows("─ Directory Not Found ─"));
        });
        r.screen.Keys({Key::Enter});
        r.Execute();
        EXPECT_EQ(r.FocusName(), "Farspan.txtGamePath");
        EXPECT_EQ(r.Main()["txtGamePath"].SelLength, 5);
        EXPECT_EQ(r.editor->GamePath(), "NOPE\\");
        EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(EditorDefaults()));
    }
}

TEST(MainForm, TheCommandLineDirectoryShowsAsTheTurnsLogShowsIt) {
    // The word given, and the Path field once it is checked: upper-cased with
    // one backslash after it, always, a backslash it ends in kept too; OK
    // saves to that directory.
    const TestCase<std::string, std::string> cases[] = {
        {"lowgame", "LOWGAME\\"},
        {"lowgame\\", "LOWGAME\\\\"},
        {"lowgame/", "LOWGAME/\\"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EditorRun r;
        std::filesystem::create_directory(r.g.InRoot("lowgame"));
        r.commandLine = c.input;
        r.screen.Then([&] { EXPECT_EQ(r.Main()["txtGamePath"].Text, c.expected); });
        r.screen.Click(kOkRow + 1, kOkColumn + 3).Keys({'n'});
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_EQ(r.editor->GamePath(), c.expected);
        EXPECT_FALSE(r.screen.Shows("Directory Not Found"));
        EXPECT_TRUE(GameDir::Exists(r.g.InRoot("lowgame/FSCONFIG.HST")));
    }
}

TEST(MainForm, AcceptsAGamePathTypedIntoTheField) {
    // Text typed into the path field and Enter: the GamePath that results and
    // what the field shows.
    struct Out {
        const char* gamePath;
        const char* shown;
    };
    const TestCase<const char*, Out> cases[] = {
        {"game", {"GAME\\", "GAME\\"}},
        {"GAME\\", {"GAME\\", "GAME\\"}},
        {"", {"", ""}},  // empty is the current directory, not the root
        {"\\", {"\\", "\\"}},
    };
    for (const auto& c : cases) {
        EditorRun r;
        r.commandLine = "";
        r.Enter(kGamePathRow, c.input, kGamePathColumn);
        r.Execute();
        EXPECT_EQ(r.editor->GamePath(), c.expected.gamePath) << c.input;
        EXPECT_EQ(r.Main()["txtGamePath"].Text, c.expected.shown) << c.input;
        EXPECT_FALSE(r.screen.Shows("Directory Not Found")) << c.input;
    }
}

TEST(MainForm, ABadGamePathKeepsTheOldOneAndEscRestoresIt) {
    // "missing" and Enter: the path message, GamePath unchanged, the whole
    // text selected; Esc then shows GamePath again.
    EditorRun r;
    r.Enter(kGamePathRow, "missing", kGamePathColumn).screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("Not a valid DOS path for Game Path."));
    });
    r.screen.Keys({Key::Enter}).Then([&] {
        EXPECT_EQ(r.Main()["txtGamePath"].SelStart, 0);
        EXPECT_EQ(r.Main()["txtGamePath"].SelLength, 7);
        EXPECT_EQ(r.editor->GamePath(), "GAME\\");
    });
    r.screen.Keys({Key::Escape});
    r.Execute();
    EXPECT_EQ(r.Main()["txtGamePath"].Text, "GAME\\");
}

TEST(MainForm, CancelAndCtrlWLeaveAndAskOnlyWhenSomethingChanged) {
    // Cancel (click or Enter) and Ctrl+W on the main form, with nothing
    // changed: the editor ends at once with status 0. After a change (a value
    // taken, a text typed but not taken, a toggle, the path) they ask
    // "Discard your changes?" starting on No: Enter keeps the editor open, Y
    // ends it. Nothing is written either way.
    struct Ending {
        const char* name;
        std::function<void(MemoryScreen&)> script;
    };
    const Ending endings[] = {
        {"click Cancel", [](MemoryScreen& s) { s.Click(kCancelRow + 1, kCancelColumn + 2); }},
        {"Enter on Cancel",
         [](MemoryScreen& s) {
             s.Click(kGatesRow, kBoxColumn).Keys({Key::BackTab, Key::BackTab, Key::BackTab, Key::Enter});
         }},
        {"Ctrl+W", [](MemoryScreen& s) { s.Keys({Key::CtrlW}); }},
    };
    struct Change {
        const char* name;
        std::function<void(EditorRun&)> script;
    };
    const Change changes[] = {
        {"none", [](EditorRun&) {}},
        {"value taken", [](EditorRun& r) { r.screen.Type("12").Keys({Key::Enter}); }},
        {"text typed", [](EditorRun& r) { r.screen.Type("12"); }},
        {"toggle",
         [](EditorRun& r) {
             r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 3)
                 .Click(ToggleCells::kCloakedRow, ToggleCells::kColumn)
                 .Keys({Key::CtrlW});
         }},
        {"path",
         [](EditorRun& r) {
             std::filesystem::create_directory(r.g.InRoot("OTHER"));
             r.Enter(kGamePathRow, "OTHER", kGamePathColumn);
         }},
    };
    for (const Ending& e : endings) {
        for (const Change& change : changes) {
            const std::string what = std::string(e.name) + ", change: " + change.name;
            const bool asks = std::string(change.name) != "none";
            EditorRun r;
            change.script(r);
            e.script(r.screen);
            r.screen.Then([&] { EXPECT_EQ(r.screen.Shows("Discard your changes?"), asks) << what; });
            if (asks) {
                r.screen.Keys({Key::Enter}).Then([&] {
                    EXPECT_FALSE(r.screen.Shows("Discard your changes?")) << what;
                    EXPECT_TRUE(r.Main().Visible()) << what;
                });
                e.script(r.screen);
                r.screen.Keys({'y'});
            }
            EXPECT_EQ(r.Execute(), 0) << what;
            EXPECT_TRUE(NothingSaved(r.g)) << what;
            EXPECT_FALSE(r.screen.Shows("Would you like")) << what;
        }
    }
}

TEST(MainForm, CancelAsksWhenTheFormsHoldOtherRulesThanThoseLoaded) {
    // A text counts as its field reads it, taken or not: one that reads as
    // the value loaded is no change; a value taken stays a change though the
    // text typed after it reads as the one loaded; a path counts as the
    // GamePath it gives.
    struct Case {
        const char* name;
        std::function<void(EditorRun&)> script;
        bool asks;
    };
    const Case cases[] = {
        {"40.0 for 40, not taken", [](EditorRun& r) { r.screen.Type("40.0"); }, false},
        {"40.0 for 40, taken", [](EditorRun& r) { r.screen.Type("40.0").Keys({Key::Enter}); }, false},
        {"0.50 for 0.5",
         [](EditorRun& r) { r.screen.Click(kChanceLostRow, kBoxColumn).Type("0.50").Keys({Key::Enter}); },
         false},
        {"12 taken, then 40 typed",
         [](EditorRun& r) {
             r.screen.Type("12").Keys({Key::Enter, Key::Backspace, Key::Backspace}).Type("40");
         },
         true},
        {"41 typed", [](EditorRun& r) { r.screen.Type("41"); }, true},
        {"the path in other letters",
         [](EditorRun& r) { r.screen.Click(kGamePathRow, kGamePathColumn).Type("game"); }, false},
    };
    for (const Case& c : cases) {
        EditorRun r;
        c.script(r);
        r.screen.Click(kCancelRow + 1, kCancelColumn + 2).Then([&] {
            EXPECT_EQ(r.screen.Shows("Discard your changes?"), c.asks) << c.name;
        });
        if (c.asks) r.screen.Keys({'y'});
        EXPECT_EQ(r.Execute(), 0) << c.name;
        EXPECT_TRUE(NothingSaved(r.g)) << c.name;
    }
}

TEST(MainForm, CancelLeavesPastARefusedValueOrPath) {
    // A refused value in a field, or a game directory that does not exist:
    // Tab and OK keep the host in the field and show the box again, but a
    // click on Cancel (or Enter on it after Shift+Tab is refused) leaves;
    // with the refused text pending it asks first. Ctrl+C quits at once.
    {
        EditorRun r;
        r.screen.Type("50").Keys({Key::Tab, Key::Enter}).Click(kOkRow + 1, kOkColumn + 3).Then([&] {
            EXPECT_TRUE(r.screen.Shows("Illegal value for Number of Farspans."));
        });
        r.screen.Keys({Key::Enter}).Click(kCancelRow + 1, kCancelColumn + 2).Then([&] {
            EXPECT_TRUE(r.screen.Shows("Discard your changes?"));
        });
        r.screen.Keys({'y'});
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_TRUE(NothingSaved(r.g));
    }
    {
        EditorRun r;
        r.commandLine = "nosuch";
        r.screen.Keys({Key::Enter, Key::Tab}).Then([&] {
            EXPECT_TRUE(r.screen.Shows("Not a valid DOS path for Game Path."));
        });
        r.screen.Keys({Key::Enter}).Click(kCancelRow + 1, kCancelColumn + 2);
        EXPECT_EQ(r.Execute(), 0);
        EXPECT_FALSE(r.screen.Shows("Discard your changes?"));
    }
    {
        EditorRun r;
        r.screen.Type("12").Keys({Key::Enter, Key::CtrlC});
        EXPECT_EQ(r.Execute(), Application::kInterruptStatus);
        EXPECT_TRUE(NothingSaved(r.g));
    }
}

TEST(MainForm, ChangingThePathDoesNotReloadTheConfiguration) {
    // Started on GAME (12 farspans stored), the path changed to OTHER: OK and
    // No write the values on screen into OTHER.
    EditorRun r;
    FarspanConfig c = GameDir::DefaultConfig();
    c.NumberOfFarspans = 12;
    r.g.WriteConfig(c);
    std::filesystem::create_directory(r.g.InRoot("OTHER"));
    r.Enter(kGamePathRow, "OTHER", kGamePathColumn);
    r.screen.Click(kOkRow + 1, kOkColumn + 2).Keys({'n'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InRoot("OTHER/FSCONFIG.HST")), ConfigBytes(c));
}

TEST(MainForm, ABoxTakesSevenCharactersAndThePathScrolls) {
    // Typing nine digits into a numeric box leaves the seven it shows; a path
    // longer than the 67 cells of its box is taken whole and scrolls, the
    // caret in view at its end.
    EditorRun r;
    r.screen.Type("123456789").Then([&] {
        EXPECT_EQ(r.Main()["txtNumberOfGates"].Text, "1234567");
        EXPECT_EQ(r.screen.TextAt(kGatesRow, kBoxColumn, 8), "1234567 ");
        EXPECT_EQ(r.screen.CursorColumn(), kBoxColumn + 6);
    });
    r.screen.Keys({Key::Escape});
    const std::string longPath = std::string(60, 'a') + "/" + std::string(19, 'b');
    r.screen.Click(kGamePathRow, kGamePathColumn).Keys({Key::End}).Type(longPath).Then([&] {
        EXPECT_EQ(r.Main()["txtGamePath"].Text, "GAME\\" + longPath);
        const std::string shown = r.screen.TextAt(kGamePathRow, kGamePathColumn, 67);
        EXPECT_EQ(shown, ("GAME\\" + longPath).substr(85 - 66) + " ");
        EXPECT_EQ(r.screen.CursorColumn(), kGamePathColumn + 66);
    });
    r.Execute();
}

TEST(MainForm, EveryResizePlacesTheFormsAgain) {
    // Started at 100 x 40 and resized: the main form is centred again at row
    // 1, the other forms keep their offsets from it, a message box stands
    // in the middle of the form on top, and nothing of the old place stays.
    EditorRun r(100, 40);
    r.screen.Then([&] {
        EXPECT_EQ(r.Main().Left, 13);
        EXPECT_EQ(r.screen.At(1, 13), U'┌');
    });
    r.screen.ResizeTo(80, 25).Then([&] {
        EXPECT_EQ(r.Main().Left, 3);
        EXPECT_EQ(r.screen.At(1, 3), U'┌');
        EXPECT_EQ(r.screen.At(1, 76), U'┐');
        EXPECT_EQ(r.screen.TextAt(1, 77, 3), "   ");
    });
    r.screen.Click(kEditMineralsRow + 1, kEditMineralsColumn + 3).ResizeTo(100, 40).Then([&] {
        EXPECT_EQ(r.Minerals().Top, 3);
        EXPECT_EQ(r.Minerals().Left, 25);
        EXPECT_EQ(r.screen.At(3, 25), U'┌');
    });
    r.screen.ResizeTo(80, 25).Then([&] {
        EXPECT_EQ(r.screen.At(3, 15), U'┌');
        // Nothing of the forms' places on 100 columns stays beside them.
        for (int row = 2; row <= 22; ++row) EXPECT_EQ(r.screen.TextAt(row, 77, 3), "   ") << row;
    });
    r.screen.Keys({Key::CtrlW}).ResizeTo(120, 40);
    r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 23).Then([&] {
        EXPECT_EQ(r.Toggles().Top, 4);
        EXPECT_EQ(r.Toggles().Left, 30);
    });
    r.screen.Keys({Key::CtrlW}).Click(kGatesRow, kBoxColumn + 20).Type("99").Keys({Key::Enter}).Then([&] {
        // The form rows 1 to 22, the box of 6 rows in their middle, not in the screen's.
        const auto [row, column] = r.screen.Find("─ Value Out Of Range ─");
        EXPECT_GE(row, 1 + (22 - 6) / 2 - 1);
        EXPECT_LE(row, 1 + (22 - 6) / 2 + 1);
        EXPECT_GT(column, 23);
    });
    r.Execute();
}

TEST(MainForm, TheKeysLineAndTheHelpBox) {
    // One line below the form lists the keys; F1 in a text box, and "?" on a
    // button, open the help box (every key, and what the Path field does); a
    // "?" in a text box is typed.
    EditorRun r;
    r.screen.Then([&] {
        EXPECT_EQ(TrimRight(r.screen.Row(23)).substr(3), kKeysLine);
        for (const char* key : {"Tab", "Enter", "Esc", "Space", "Ctrl+W", "F1 help"})
            EXPECT_NE(std::string(kKeysLine).find(key), std::string::npos) << key;
    });
    r.screen.Keys({Key::F1}).Then([&] {
        EXPECT_TRUE(r.screen.Shows("─ Keys ─"));
        for (const char* key :
             {"Tab, Shift+Tab", "Enter", "Esc", "Space", "Backspace, Delete, Left, Right, Home, End", "Y, N",
              "Ctrl+W", "Ctrl+C", "F1, ?", "Mouse"})
            EXPECT_TRUE(r.screen.Shows(key)) << key;
        EXPECT_TRUE(r.screen.Shows("The Path field chooses the game directory that OK saves to."));
        EXPECT_TRUE(r.screen.Shows("load that game's rules"));
    });
    r.screen.Keys({Key::Enter}).Type("?").Then([&] {
        EXPECT_FALSE(r.screen.Shows("─ Keys ─"));
        EXPECT_EQ(r.Main()["txtNumberOfGates"].Text, "?");
    });
    r.screen.Keys({Key::Escape}).Click(kCancelRow - 7, kEditTogglesColumn + 3).Keys({Key::Escape});
    r.screen.Keys({Key::Tab, '?'}).Then([&] { EXPECT_TRUE(r.screen.Shows("─ Keys ─")); });
    r.Execute();
}
