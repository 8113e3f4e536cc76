// The mineral costs form shown from the main form: its cells, the cargo total
// and its warning, the acceptance of each cost, and the OK rule (every whole
// text in range, then the cargo limit of 2600).
#include <gtest/gtest.h>

#include "EditorHarness.h"

using namespace MineralCells;

namespace {

void ShowMinerals(MemoryScreen& s) {
    s.Click(MainCells::kEditMineralsRow + 1, MainCells::kEditMineralsColumn + 3);
}

bool WarningShown(const MemoryScreen& s) {
    const bool first = s.TextAt(13, 43, 15) == "<-- Must fit on";
    const bool second = s.TextAt(14, 47, 15) == "Super Transport";
    const bool third = s.TextAt(15, 47, 16) == "Freighter (2600)";
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    return first;
}

void PressOk(MemoryScreen& s) {
    s.Click(kOkRow + 1, kOkColumn + 5);
}

}  // namespace

TEST(MineralsForm, StandsAtItsCells) {
    // Shown at row 3, column 15, 56 x 17, the frame inside it, the five costs
    // with right-aligned labels, the total 2600 and no warning.
    EditorRun r;
    ShowMinerals(r.screen);
    r.Execute();
    const MemoryScreen& s = r.screen;
    EXPECT_EQ(s.At(3, 15), U'┌');
    EXPECT_EQ(s.At(19, 70), U'┘');
    EXPECT_NE(s.Row(3).find("─ Edit Mineral Values ─"), std::string::npos);
    EXPECT_EQ(s.TextAt(5, 18, 31), "┌ Minerals to build a Farspan ─");
    EXPECT_EQ(s.At(17, 67), U'┘');
    EXPECT_EQ(s.TextAt(kNeutroniumRow, 22, 33), "  Neutronium: 1000    (50 - 1500)");
    EXPECT_EQ(s.TextAt(kTritaniumRow, 22, 33), "   Tritanium: 150     (50 - 1500)");
    EXPECT_EQ(s.TextAt(kDuraniumRow, 22, 33), "    Duranium: 450     (50 - 1500)");
    EXPECT_EQ(s.TextAt(kMolybdenumRow, 22, 33), "  Molybdenum: 1500    (50 - 1500)");
    EXPECT_EQ(s.TextAt(kSuppliesRow, 22, 33), "    Supplies: 500     (50 - 1500)");
    EXPECT_EQ(s.TextAt(7, 22, 33), std::string(33, ' '));
    EXPECT_EQ(s.TextAt(12, 23, 32), std::string(32, '-'));
    EXPECT_EQ(s.TextAt(kTotalRow, 23, 19), "Cargo Total:  2600 ");
    EXPECT_FALSE(WarningShown(s));
    EXPECT_EQ(s.TextAt(kOkRow + 1, kOkColumn, 20), "│        OK        │");
    EXPECT_EQ(r.FocusName(), "frmEditMinerals.txtNeutronium");
}

TEST(MineralsForm, TabWalksTheFocusOrder) {
    // Neutronium, tritanium, duranium, molybdenum, supplies, OK, and round.
    EditorRun r;
    ShowMinerals(r.screen);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) r.screen.Keys({Key::Tab}).Then([&] { seen.push_back(r.FocusName()); });
    r.Execute();
    EXPECT_EQ(seen, (std::vector<std::string>{"frmEditMinerals.txtTritanium", "frmEditMinerals.txtDuranium",
                                              "frmEditMinerals.txtMolybdenum", "frmEditMinerals.txtSupplies",
                                              "frmEditMinerals.btnOK", "frmEditMinerals.txtNeutronium"}));
}

TEST(MineralsForm, TheTotalAndWarningFollowEachAcceptedCargoMineral) {
    // 151 tritanium makes 2601 and shows the three warnings at once; 150 again
    // hides them; neutronium 1500 leaves the total alone.
    EditorRun r;
    ShowMinerals(r.screen);
    r.Enter(kTritaniumRow, "151", kBoxColumn).screen.Then([&] {
        EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "2601 ");
        EXPECT_TRUE(WarningShown(r.screen));
    });
    r.Enter(kTritaniumRow, "150", kBoxColumn).screen.Then([&] {
        EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "2600 ");
        EXPECT_FALSE(WarningShown(r.screen));
    });
    r.Enter(kNeutroniumRow, "1500", kBoxColumn);
    r.Execute();
    EXPECT_EQ(r.Working().NeutroniumCost, 1500);
    EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "2600 ");
}

TEST(MineralsForm, AcceptsOrRefusesEachCost) {
    // A cost typed and Enter: the value kept (the box then shows it where the
    // text was not a whole number), or the field's message; a text that is no
    // number has a box of its own.
    struct In {
        int row;
        const char* box;
        const char* text;
    };
    struct Out {
        int stored;                   // -1: refused
        const char* shown = nullptr;  // nullptr: as typed
        bool number = true;           // false: refused as no number
    };
    const TestCase<In, Out> cases[] = {
        {{kNeutroniumRow, "txtNeutronium", "50"}, {50}},
        {{kNeutroniumRow, "txtNeutronium", "10000"}, {-1}},  // the whole text counts
        {{kNeutroniumRow, "txtNeutronium", "1000.4"}, {1000, "1000"}},
        {{kNeutroniumRow, "txtNeutronium", "49.5"}, {50, "50"}},
        {{kNeutroniumRow, "txtNeutronium", "49"}, {-1}},
        {{kTritaniumRow, "txtTritanium", "1501"}, {-1}},
        {{kDuraniumRow, "txtDuranium", "x"}, {-1, nullptr, false}},
        {{kDuraniumRow, "txtDuranium", "4,50"}, {-1, nullptr, false}},
        {{kMolybdenumRow, "txtMolybdenum", "60"}, {60}},
        {{kSuppliesRow, "txtSupplies", "2000"}, {-1}},
    };
    const char* names[] = {"Neutronium", "Tritanium", "Duranium", "Molybdenum", "Supplies"};
    for (const auto& c : cases) {
        EditorRun r;
        ShowMinerals(r.screen);
        r.Enter(c.input.row, c.input.text, kBoxColumn);
        r.Execute();
        const std::string what = std::string(c.input.box) + " " + c.input.text;
        const FarspanConfig& w = r.Working();
        const int values[] = {w.NeutroniumCost, w.TritaniumCost, w.DuraniumCost, w.MolybdenumCost,
                              w.SuppliesCost};
        const int defaults[] = {1000, 150, 450, 1500, 500};
        const int index = c.input.row == kNeutroniumRow ? 0 : c.input.row - kTritaniumRow + 1;
        if (c.expected.stored >= 0) {
            EXPECT_EQ(values[index], c.expected.stored) << what;
            EXPECT_FALSE(r.screen.Shows("Value Out Of Range")) << what;
        } else if (c.expected.number) {
            EXPECT_EQ(values[index], defaults[index]) << what;
            EXPECT_TRUE(r.screen.Shows(std::string("Illegal value for ") + names[index] + ".")) << what;
            EXPECT_TRUE(r.screen.Shows("─ Value Out Of Range ─")) << what;
        } else {
            EXPECT_EQ(values[index], defaults[index]) << what;
            EXPECT_TRUE(r.screen.Shows(std::string("Illegal value for ") + names[index] + ": not a number."))
                << what;
            EXPECT_TRUE(r.screen.Shows("─ Not A Number ─")) << what;
        }
        EXPECT_EQ(r.Minerals()[c.input.box].Text, c.expected.shown ? c.expected.shown : c.input.text) << what;
    }
}

TEST(MineralsForm, OkClosesWhenTheMineralsFit) {
    // The initial costs total exactly 2600: OK hides the form and the focus is
    // back on "Edit Mineral Costs"; Ctrl+W does the same.
    for (bool ctrlW : {false, true}) {
        EditorRun r;
        ShowMinerals(r.screen);
        if (ctrlW) {
            r.screen.Keys({Key::CtrlW});
        } else {
            PressOk(r.screen);
        }
        r.Execute();
        EXPECT_FALSE(r.Minerals().Visible()) << ctrlW;
        EXPECT_EQ(r.FocusName(), "Farspan.btnEditMinerals") << ctrlW;
        EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(EditorDefaults())) << ctrlW;
    }
}

TEST(MineralsForm, OkKeepsTheFormOpenWhileTheCargoIsTooLarge) {
    // Tritanium and duranium 1000 each (4000 in all): OK shows "Minerals
    // won't fit on Super Transport" / "Too Many Minerals", the warnings, and
    // the form stays, under Ctrl+W too; lowered to fit, OK closes it.
    EditorRun r;
    ShowMinerals(r.screen);
    r.Enter(kTritaniumRow, "1000", kBoxColumn).Enter(kDuraniumRow, "1000", kBoxColumn);
    PressOk(r.screen);
    r.screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("Minerals won't fit on Super Transport"));
        EXPECT_TRUE(r.screen.Shows("─ Too Many Minerals ─"));
    });
    r.screen.Keys({Key::Enter}).Then([&] {
        EXPECT_TRUE(r.Minerals().Visible());
        EXPECT_TRUE(WarningShown(r.screen));
        EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "4000 ");
    });
    r.screen.Keys({Key::CtrlW, Key::Enter}).Then([&] { EXPECT_TRUE(r.Minerals().Visible()); });
    r.Enter(kTritaniumRow, "100", kBoxColumn).Enter(kDuraniumRow, "100", kBoxColumn);
    PressOk(r.screen);
    r.Execute();
    EXPECT_FALSE(r.Minerals().Visible());
    EXPECT_EQ(r.Working().TritaniumCost, 100);
    EXPECT_EQ(CargoTotal(r.Working()), 2200);
}

TEST(MineralsForm, OkRefusesAWholeTextOutOfRange) {
    // A cost loaded from the file out of range and never accepted: OK (by a
    // click or by Ctrl+W) reads every whole text, shows that box's message,
    // puts the focus there and keeps the form; WorkingConfig keeps the value
    // loaded.
    struct In {
        Le16 FarspanConfig::*field;
        const char* box;
        bool ctrlW;
    };
    const TestCase<In, const char*> cases[] = {
        {{&FarspanConfig::NeutroniumCost, "txtNeutronium", false}, "Illegal value for Neutronium."},
        {{&FarspanConfig::SuppliesCost, "txtSupplies", true}, "Illegal value for Supplies."},
    };
    for (const auto& c : cases) {
        EditorRun r;
        FarspanConfig stored = GameDir::DefaultConfig();
        stored.*c.input.field = 3000;
        r.g.WriteConfig(stored);
        ShowMinerals(r.screen);
        if (c.input.ctrlW) {
            r.screen.Keys({Key::CtrlW});
        } else {
            PressOk(r.screen);
        }
        r.screen.Then([&] {
            EXPECT_TRUE(r.screen.Shows("─ Value Out Of Range ─")) << c.expected;
            EXPECT_TRUE(r.screen.Shows(c.expected)) << c.expected;
            EXPECT_FALSE(r.screen.Shows("Too Many Minerals")) << c.expected;
        });
        r.screen.Keys({Key::Enter});
        r.Execute();
        EXPECT_TRUE(r.Minerals().Visible()) << c.expected;
        EXPECT_EQ(r.FocusName(), std::string("frmEditMinerals.") + c.input.box);
        EXPECT_EQ(ConfigBytes(r.Working()), ConfigBytes(stored)) << c.expected;
    }
}

TEST(MineralsForm, ARefusedBoxCancelsTheClickOnOk) {
    // 2000 typed into supplies and OK clicked at once: leaving the box shows
    // its message and the click is cancelled; the form stays open.
    EditorRun r;
    ShowMinerals(r.screen);
    r.screen.Click(kSuppliesRow, kBoxColumn).Type("2000");
    PressOk(r.screen);
    r.screen.Then([&] { EXPECT_TRUE(r.screen.Shows("Illegal value for Supplies.")); });
    r.screen.Keys({Key::Enter});
    r.Execute();
    EXPECT_TRUE(r.Minerals().Visible());
    EXPECT_EQ(r.FocusName(), "frmEditMinerals.txtSupplies");
    EXPECT_EQ(r.Working().SuppliesCost, 500);
}

TEST(MineralsForm, ShowsTheStoredCostsAndTheirTotal) {
    // 650 of each cargo mineral in the file: the total shows 2600 when the
    // form is first shown.
    EditorRun r;
    FarspanConfig c = GameDir::DefaultConfig();
    c.TritaniumCost = 650;
    c.DuraniumCost = 650;
    c.MolybdenumCost = 650;
    c.SuppliesCost = 650;
    r.g.WriteConfig(c);
    ShowMinerals(r.screen);
    r.Execute();
    EXPECT_EQ(r.screen.TextAt(kTritaniumRow, kBoxColumn, 4), "650 ");
    EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "2600 ");
    EXPECT_FALSE(WarningShown(r.screen));
}

TEST(MineralsForm, AStoredTotalTooLargeShowsTheWarningWhenShown) {
    // 700 of each cargo mineral stored (2800): the warning is up as soon as
    // the form appears.
    EditorRun r;
    FarspanConfig c = GameDir::DefaultConfig();
    c.TritaniumCost = 700;
    c.DuraniumCost = 700;
    c.MolybdenumCost = 700;
    c.SuppliesCost = 700;
    r.g.WriteConfig(c);
    ShowMinerals(r.screen);
    r.Execute();
    EXPECT_EQ(r.screen.TextAt(kTotalRow, kTotalColumn, 5), "2800 ");
    EXPECT_TRUE(WarningShown(r.screen));
}

TEST(MineralsForm, EachShowingStartsOnTheFirstField) {
    // Shown, closed from its OK button, shown again: the focus is on the
    // neutronium box each time.
    EditorRun r;
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        ShowMinerals(r.screen);
        r.screen.Then([&] { seen.push_back(r.FocusName()); });
        r.screen.Keys({Key::BackTab, Key::Enter});
    }
    r.Execute();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"frmEditMinerals.txtNeutronium", "frmEditMinerals.txtNeutronium"}));
}
