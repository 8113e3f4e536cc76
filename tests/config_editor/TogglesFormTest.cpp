// The Toggles form shown from the main form: its cells, focus order, the
// check boxes changing WorkingConfig at once, OK and Ctrl+W, and the stored
// toggles it shows.
#include <gtest/gtest.h>

#include "EditorHarness.h"

using namespace ToggleCells;

namespace {

void ShowToggles(MemoryScreen& s) {
    s.Click(MainCells::kEditTogglesRow + 1, MainCells::kEditTogglesColumn + 3);
}

}  // namespace

TEST(TogglesForm, StandsAtItsCells) {
    // Shown over the main form at row 4, column 10, 62 x 11: caption, the four
    // check boxes checked, the OK button; the focus on chkCloaked.
    EditorRun r;
    ShowToggles(r.screen);
    r.Execute();
    const MemoryScreen& s = r.screen;
    EXPECT_EQ(s.At(4, 10), U'┌');
    EXPECT_EQ(s.At(14, 71), U'┘');
    EXPECT_NE(s.Row(4).find("─ Farspan Configuration Toggles ─"), std::string::npos);
    EXPECT_EQ(s.TextAt(kGravitonicRow, kColumn, 51), "[X] Gravitonic accelerator ships can use Farspans  ");
    EXPECT_EQ(s.TextAt(kCloakedRow, kColumn, 51), "[X] Ships can use Farspans while CLOAKED           ");
    EXPECT_EQ(s.TextAt(kAncientRow, kColumn, 51), "[X] Allow Ancient Farspan at 2000,2000             ");
    EXPECT_EQ(s.TextAt(kAliensRow, kColumn, 35), "[X] Allow Alien Ships to appear    ");
    EXPECT_EQ(s.TextAt(kOkRow + 1, kOkColumn, 18), "│       OK       │");
    EXPECT_EQ(s.StyleAt(kCloakedRow, kColumn), Style::Focused);
    EXPECT_EQ(r.FocusName(), "Toggles.chkCloaked");
}

TEST(TogglesForm, TabWalksTheFocusOrder) {
    // From chkCloaked: chkGravitonic, btnOK, chkAllowAncient, chkAllowAlienShips, back.
    EditorRun r;
    ShowToggles(r.screen);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) r.screen.Keys({Key::Tab}).Then([&] { seen.push_back(r.FocusName()); });
    r.Execute();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Toggles.chkGravitonic", "Toggles.btnOK", "Toggles.chkAllowAncient",
                                        "Toggles.chkAllowAlienShips", "Toggles.chkCloaked"}));
}

TEST(TogglesForm, EachClickChangesItsToggle) {
    // Space on chkCloaked clears CloakedCanUse; a mouse click on the ancient
    // farspan box clears AllowAncient; chkGravitonic clicked twice stays 1.
    EditorRun r;
    ShowToggles(r.screen);
    r.screen.Keys({Key::Space}).Then([&] {
        EXPECT_EQ(r.Working().CloakedCanUse, 0);
        EXPECT_EQ(r.screen.TextAt(kCloakedRow, kColumn, 4), "[ ] ");
    });
    r.screen.Click(kAncientRow, kColumn + 10);
    r.screen.Click(kGravitonicRow, kColumn).Click(kGravitonicRow, kColumn);
    r.Execute();
    EXPECT_EQ(r.Working().CloakedCanUse, 0);
    EXPECT_EQ(r.Working().AllowAncient, 0);
    EXPECT_EQ(r.Working().GravitonicCanUse, 1);
    EXPECT_EQ(r.Working().AllowAlienShips, 1);
}

TEST(TogglesForm, OkAndCtrlWHideItAndTheMainFormTakesInputAgain) {
    // OK (Enter on it, or Ctrl+W) hides the form; the focus is back on "Edit
    // Toggles"; shown again, the boxes keep the state the clicks left.
    for (int closeKey : {Key::Enter, Key::CtrlW}) {
        EditorRun r;
        ShowToggles(r.screen);
        r.screen.Keys({Key::Space, Key::Tab, Key::Tab});
        r.screen.Keys({closeKey}).Then([&] {
            EXPECT_FALSE(r.Toggles().Visible());
            EXPECT_FALSE(r.screen.Shows("Farspan Configuration Toggles"));
            EXPECT_EQ(r.FocusName(), "Farspan.btnEditToggles");
        });
        r.screen.Keys({Key::Enter});
        r.Execute();
        EXPECT_TRUE(r.Toggles().Visible());
        EXPECT_EQ(r.screen.TextAt(kCloakedRow, kColumn, 4), "[ ] ");
        EXPECT_EQ(r.Working().CloakedCanUse, 0);
    }
}

TEST(TogglesForm, TheMainFormTakesNoInputMeanwhile) {
    // A click on the main form's Cancel while the toggles are shown does nothing.
    EditorRun r;
    ShowToggles(r.screen);
    r.screen.Click(MainCells::kCancelRow + 1, MainCells::kCancelColumn + 2);
    EXPECT_EQ(r.Execute(), Application::kHangupStatus);
    EXPECT_TRUE(r.Toggles().Visible());
}

TEST(TogglesForm, ShowsTheStoredToggles) {
    // CloakedCanUse 0 and the others 1 in the file: chkCloaked clear, the
    // other three checked.
    EditorRun r;
    FarspanConfig c = GameDir::DefaultConfig();
    c.CloakedCanUse = 0;
    r.g.WriteConfig(c);
    ShowToggles(r.screen);
    r.Execute();
    EXPECT_EQ(r.screen.TextAt(kCloakedRow, kColumn, 4), "[ ] ");
    EXPECT_EQ(r.screen.TextAt(kGravitonicRow, kColumn, 4), "[X] ");
    EXPECT_EQ(r.screen.TextAt(kAncientRow, kColumn, 4), "[X] ");
    EXPECT_EQ(r.screen.TextAt(kAliensRow, kColumn, 4), "[X] ");
}

TEST(TogglesForm, EachShowingStartsOnCloaked) {
    // Shown, left through its OK button (the focus there), shown again: the
    // focus is on chkCloaked each time.
    EditorRun r;
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        r.screen.Click(MainCells::kEditTogglesRow + 1, MainCells::kEditTogglesColumn + 3).Then([&] {
            seen.push_back(r.FocusName());
        });
        r.screen.Keys({Key::Tab, Key::Tab, Key::Enter});
    }
    r.Execute();
    EXPECT_EQ(seen, (std::vector<std::string>{"Toggles.chkCloaked", "Toggles.chkCloaked"}));
}
