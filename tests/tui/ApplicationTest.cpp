// The toolkit's application loop over the test form: modal forms, the keys
// that close a form or end the program, a screen too small and resized, the
// painting, the footer and the help key.
#include <gtest/gtest.h>

#include "TestForm.h"
#include "core/Fields.h"
#include "support/TestCase.h"

TEST(Application, AModalFormTakesTheInputUntilHidden) {
    // The button shows a second form modally: keys go to it, the first form
    // takes none; its OK hides it, ShowModal returns and the focus is back on
    // the button.
    constexpr FormSpec kSecond{"frmSecond", "Second", 5, 10, 6, 30};
    constexpr ControlSpec kSecondControls[] = {
        {"txtX", ControlKind::TextBox, nullptr, 0, 1, 1, 10, "x"},
        {"btnOK", ControlKind::Button, nullptr, 1, 1, 3, 8, "OK"},
    };
    constexpr const char* kSecondOrder[] = {"txtX", "btnOK"};
    Harness h;
    Form second(kSecond, kSecondControls, kSecondOrder);
    bool returned = false;
    second["btnOK"].Click = [&] { h.app.Hide(second); };
    h["btnGo"].Click = [&] {
        h.app.ShowModal(second);
        returned = true;
    };
    h.screen.Click(kButtonRow, kButtonColumn).Type("typed").Then([&] {
        EXPECT_TRUE(h.screen.Shows("─ Second ─"));
        EXPECT_EQ(second["txtX"].Text, "typed");
        EXPECT_FALSE(returned);
    });
    h.screen.Click(kTxtARow, kTxtAColumn).Then([&] { EXPECT_EQ(h.form.Focus()->Name, "btnGo"); });
    h.screen.Keys({Key::Tab, Key::Enter});
    h.Execute();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(second.Visible());
    EXPECT_FALSE(h.screen.Shows("─ Second ─"));
    EXPECT_EQ(h.form.Focus()->Name, "btnGo");
    EXPECT_EQ(h["txtA"].Text, "abc");
}

TEST(Application, CtrlWPressesTheCloseButtonOrUnloads) {
    // With a CloseButton, Ctrl+W clicks it without asking the focused
    // control (closing leaves unchecked); without one, QueryUnload is asked
    // and the form's Unload runs when it agrees.
    {
        Harness h;
        h.form.CloseButton = &h["btnGo"];
        h["txtA"].Validate = [](const FocusMove&) { return false; };
        h.screen.Keys({Key::CtrlW});
        h.Execute();
        EXPECT_EQ(h.clicks, 1);
        EXPECT_EQ(h.form.Focus()->Name, "txtA");
    }
    for (const bool agree : {true, false}) {
        Harness h;
        int asked = 0;
        h.form.QueryUnload = [&] {
            ++asked;
            return agree;
        };
        h.form.Unload = [&] { h.app.End(7); };
        h.screen.Keys({Key::CtrlW});
        EXPECT_EQ(h.Execute(), agree ? 7 : Application::kHangupStatus) << agree;
        EXPECT_EQ(asked, 1) << agree;
        EXPECT_EQ(h.clicks, 0) << agree;
        EXPECT_TRUE(h.form.Visible()) << agree;
    }
}

TEST(Application, CtrlCEndsTheProgramFromAnyDepth) {
    // Ctrl+C inside a message box ends Run at once with status 130; the code
    // after the message box never runs.
    Harness h;
    bool after = false;
    h["btnGo"].Click = [&] {
        h.app.MessageBox("Wait", "Box", MessageButtons::Ok);
        after = true;
    };
    h.screen.Click(kButtonRow, kButtonColumn).Keys({Key::CtrlC, Key::Enter});
    EXPECT_EQ(h.Execute(), Application::kInterruptStatus);
    EXPECT_FALSE(after);
}

TEST(Application, ASmallScreenShowsANoticeUntilResized) {
    // A 60 x 20 screen: only the notice, which says that Ctrl+C quits, and
    // the form is not loaded yet; resized to 80 x 25 the form loads and
    // shows; shrunk again, keys are ignored until it is large enough.
    Harness h(60, 20);
    int loads = 0;
    h.form.Load = [&] { ++loads; };
    h.screen.Type("zz").Then([&] {
        EXPECT_EQ(loads, 0);
        EXPECT_EQ(TrimRight(h.screen.Row(0)), "Please make the terminal at least 80 columns by 24 rows.");
        EXPECT_EQ(TrimRight(h.screen.Row(1)), "Ctrl+C quits.");
        EXPECT_FALSE(h.screen.Shows("Test Form"));
    });
    h.screen.ResizeTo(80, 25).Then([&] {
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(h.screen.Shows("Test Form"));
    });
    h.screen.ResizeTo(79, 25).Type("q").Then([&] { EXPECT_FALSE(h.screen.Shows("Test Form")); });
    h.screen.ResizeTo(80, 24);
    h.Execute();
    EXPECT_TRUE(h.screen.Shows("Test Form"));
    EXPECT_EQ(h["txtA"].Text, "abc");
}

TEST(Application, TheSmallScreenNoticeWrapsOnANarrowScreen) {
    // The notice is 56 characters: at 55 columns and below it wraps at blanks,
    // every word whole, and the Ctrl+C line follows it.
    const TestCase<int, std::vector<std::string>> cases[] = {
        {56, {"Please make the terminal at least 80 columns by 24 rows.", "Ctrl+C quits."}},
        {55, {"Please make the terminal at least 80 columns by 24", "rows.", "Ctrl+C quits."}},
        {20, {"Please make the", "terminal at least 80", "columns by 24 rows.", "Ctrl+C quits."}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        Harness h(c.input, 20);
        h.screen.Then([&] {
            std::vector<std::string> rows;
            for (int row = 0; row < static_cast<int>(c.expected.size()); ++row)
                rows.push_back(TrimRight(h.screen.Row(row)));
            EXPECT_EQ(rows, c.expected);
            EXPECT_EQ(TrimRight(h.screen.Row(static_cast<int>(c.expected.size()))), "");
        });
        h.screen.Keys({Key::CtrlC});
        h.Execute();
    }
}

TEST(Application, CtrlCQuitsWhileTheScreenIsTooSmall) {
    // As the notice says: on a 60 x 20 screen Ctrl+C ends the program with
    // the interrupt status, the form never loaded.
    Harness h(60, 20);
    int loads = 0;
    h.form.Load = [&] { ++loads; };
    h.screen.Keys({Key::CtrlC});
    EXPECT_EQ(h.Execute(), Application::kInterruptStatus);
    EXPECT_EQ(loads, 0);
}

TEST(Application, PaintRunsWhenTheFormIsShownAndUncovered) {
    // Paint runs once when the form is shown, again after a message box over
    // it closes, and not for plain keys.
    Harness h;
    int paints = 0;
    h.form.Paint = [&] { ++paints; };
    h["btnGo"].Click = [&] { h.app.MessageBox("Hi", "Box", MessageButtons::Ok); };
    h.screen.Then([&] { EXPECT_EQ(paints, 1); });
    h.screen.Keys({Key::Tab, Key::Tab}).Then([&] { EXPECT_EQ(paints, 1); });
    h.screen.Click(kButtonRow, kButtonColumn).Keys({Key::Enter});
    h.Execute();
    EXPECT_EQ(paints, 2);
}

TEST(Application, AResizeLetsFormsPlaceThemselvesAndRedrawsEverything) {
    // A Resize handler that centres the form runs on each resize; the form is
    // drawn at its new place, nothing of the old place stays, and a message
    // box is centred on the form on top, not on the screen.
    Harness h(100, 30);
    int resizes = 0;
    h.form.Resize = [&] {
        ++resizes;
        h.form.Left = (h.screen.Width() - h.form.Width) / 2;
    };
    h["btnGo"].Click = [&] { h.app.MessageBox("Hi", "Box", MessageButtons::Ok); };
    h.screen.ResizeTo(80, 25).Then([&] {
        EXPECT_EQ(resizes, 1);
        EXPECT_EQ(h.screen.At(2, 20), U'┌');
        EXPECT_EQ(h.screen.At(2, 4), U' ');
    });
    h.screen.ResizeTo(120, 40).Click(kButtonRow, kButtonColumn + 36).Then([&] {
        EXPECT_EQ(resizes, 2);
        const auto [row, column] = h.screen.Find("─ Box ─");
        // The box (12 wide, 6 high) in the middle of the form at row 2, column 40, 12 x 40.
        EXPECT_EQ(row, 2 + (12 - 6) / 2);
        EXPECT_EQ(h.screen.At(row, 40 + (40 - 12) / 2), U'┌');
        EXPECT_GE(column, 0);
    });
    h.Execute();
}

TEST(Application, AFooterShowsBelowTheForm) {
    // The footer stands in the row below the form's bottom border, from its left column.
    Harness h;
    h.form.Footer = "Tab next  F1 help";
    h.Execute();
    EXPECT_EQ(h.screen.TextAt(14, 4, 17), "Tab next  F1 help");
}

TEST(Application, F1AnywhereAndAQuestionMarkOutsideATextBoxAskForHelp) {
    // Keys and where the focus is: whether Help runs (a "?" in a text box is typed).
    struct In {
        int key;
        bool inTextBox;
    };
    const TestCase<In, bool> cases[] = {
        {{Key::F1, true}, true}, {{Key::F1, false}, true}, {{'?', false}, true},
        {{'?', true}, false},    {{'h', false}, false},
    };
    for (const auto& c : cases) {
        Harness h;
        int helps = 0;
        h.app.Help = [&] { ++helps; };
        if (!c.input.inTextBox) h.screen.Keys({Key::Tab, Key::Tab});
        h.screen.Keys({c.input.key});
        h.Execute();
        EXPECT_EQ(helps, c.expected ? 1 : 0) << c.input.key << " " << c.input.inTextBox;
        if (c.input.inTextBox && !c.expected) {
            EXPECT_EQ(h["txtA"].Text, "?");
        }
    }
}
