// A form of the toolkit run on a MemoryScreen with scripted keys and clicks:
// each control drawn at its cells, the focus and the tab order, the text
// boxes' editing, buttons and check boxes, and the tables a form is built from;
// the cell grid, the focus, the properties and the handlers' calls are read
// back.
#include <gtest/gtest.h>

#include "TestForm.h"
#include "support/TestCase.h"

TEST(Form, DrawsEveryControlAtItsCells) {
    // The test form at row 2, column 4: border, caption, frame, aligned
    // labels, a hidden label, text boxes, a check box and a button.
    Harness h;
    EXPECT_EQ(h.Execute(), Application::kHangupStatus);
    const MemoryScreen& s = h.screen;
    EXPECT_EQ(s.At(2, 4), U'┌');
    EXPECT_EQ(s.At(2, 43), U'┐');
    EXPECT_EQ(s.At(13, 4), U'└');
    EXPECT_EQ(s.At(13, 43), U'┘');
    EXPECT_EQ(s.TextAt(2, 4, 40), "┌" + Line(13) + " Test Form " + Line(14) + "┐");
    EXPECT_EQ(s.TextAt(3, 5, 9), "┌ Group ─");
    EXPECT_EQ(s.At(7, 5), U'└');
    EXPECT_EQ(s.At(7, 34), U'┘');
    EXPECT_EQ(s.TextAt(4, 7, 10), "Left      ");
    EXPECT_EQ(s.TextAt(5, 7, 10), "     Right");
    EXPECT_EQ(s.TextAt(6, 7, 10), "   Mid    ");
    EXPECT_FALSE(s.Shows("Hidden"));
    EXPECT_EQ(s.TextAt(kTxtARow, kTxtAColumn, 6), "abc   ");
    EXPECT_EQ(s.StyleAt(kTxtARow, kTxtAColumn + 5), Style::Field);
    EXPECT_EQ(s.TextAt(kTxtBRow, kTxtAColumn, 6), "hello ");
    EXPECT_EQ(s.TextAt(kChkRow, kChkColumn, 12), "[X] Check me");
    EXPECT_EQ(s.TextAt(kButtonRow, kButtonColumn, 10), "┌" + Line(8) + "┐");
    EXPECT_EQ(s.TextAt(kButtonRow + 1, kButtonColumn, 10), "│   Go   │");
    EXPECT_EQ(s.TextAt(kButtonRow + 2, kButtonColumn, 10), "└" + Line(8) + "┘");
}

TEST(Form, FocusStartsSelectedAndTypingReplaces) {
    // The first box of the tab order has the focus with its text selected and
    // the cursor after it; typing replaces the text, then the editing keys work.
    Harness h;
    h.screen.Then([&] {
        EXPECT_EQ(h.screen.StyleAt(kTxtARow, kTxtAColumn), Style::Selected);
        EXPECT_EQ(h.screen.StyleAt(kTxtARow, kTxtAColumn + 2), Style::Selected);
        EXPECT_EQ(h.screen.CursorRow(), kTxtARow);
        EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn + 3);
    });
    h.screen.Type("xy").Then([&] { EXPECT_EQ(h["txtA"].Text, "xy"); });
    h.screen.Keys({Key::Backspace, Key::Home}).Type("z").Then([&] { EXPECT_EQ(h["txtA"].Text, "zx"); });
    h.screen.Keys({Key::Delete, Key::End, Key::Left}).Type("q").Then([&] {
        EXPECT_EQ(h["txtA"].Text, "qz");
    });
    h.screen.Keys({Key::Right, Key::Backspace, Key::Backspace, Key::Backspace});
    h.Execute();
    EXPECT_EQ(h["txtA"].Text, "");
    EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn);
}

TEST(Form, KeyPressSeesAsciiKeysBeforeEditing) {
    // KeyPress gets every ASCII key with its code; Enter and Esc change no text.
    Harness h;
    h.screen.Type("a").Keys({Key::Enter, Key::Escape, Key::Backspace, Key::Left});
    h.Execute();
    EXPECT_EQ(h.keys, (std::vector<int>{'a', 13, 27, 8}));
    EXPECT_EQ(h["txtA"].Text, "");
}

TEST(Form, ALongTextScrollsToKeepTheCaretInView) {
    // Ten characters in a box six wide: the end of the text shows, with the
    // cursor in the last cell; Home shows the start again.
    Harness h;
    h.screen.Type("abcdefghij").Then([&] {
        EXPECT_EQ(h.screen.TextAt(kTxtARow, kTxtAColumn, 6), "fghij ");
        EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn + 5);
    });
    h.screen.Keys({Key::Home});
    h.Execute();
    EXPECT_EQ(h.screen.TextAt(kTxtARow, kTxtAColumn, 6), "abcdef");
    EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn);
}

TEST(Form, TabAndShiftTabFollowTheTabOrder) {
    // Tab walks txtA, txtB, chkC, btnGo and wraps; Shift+Tab walks back. A text
    // box that receives the focus has its whole text selected.
    Harness h;
    std::vector<std::string> seen;
    auto note = [&] { seen.push_back(h.form.Focus()->Name); };
    h.screen.Keys({Key::Tab}).Then([&] {
        note();
        EXPECT_EQ(h["txtB"].SelStart, 0);
        EXPECT_EQ(h["txtB"].SelLength, 5);
    });
    h.screen.Keys({Key::Tab}).Then(note).Keys({Key::Tab}).Then(note).Keys({Key::Tab}).Then(note);
    h.screen.Keys({Key::BackTab}).Then(note).Keys({Key::BackTab}).Then(note);
    h.Execute();
    EXPECT_EQ(seen, (std::vector<std::string>{"txtB", "chkC", "btnGo", "txtA", "btnGo", "chkC"}));
}

TEST(Form, AValidateThatRefusesKeepsTheFocusAndCancelsTheClick) {
    // txtA refuses to be left while it holds "bad", with a message box: Tab
    // and a click on the button leave the focus in txtA and click nothing;
    // once the text is good, the click goes through. Validate is told where
    // the focus is going and whether it goes there to press; LostFocus runs
    // only after a move that happened.
    Harness h;
    int refusals = 0;
    int lost = 0;
    std::vector<std::pair<std::string, bool>> asked;
    h["txtA"].Validate = [&](const FocusMove& move) {
        asked.emplace_back(move.to->Name, move.pressing);
        if (h["txtA"].Text != "bad") return true;
        ++refusals;
        h.app.MessageBox("No.", "Refused", MessageButtons::Ok);
        return false;
    };
    h["txtA"].LostFocus = [&] { ++lost; };
    h.screen.Type("bad").Keys({Key::Tab}).Then([&] { EXPECT_TRUE(h.screen.Shows("Refused")); });
    h.screen.Keys({Key::Enter}).Then([&] {
        EXPECT_EQ(h.form.Focus()->Name, "txtA");
        EXPECT_EQ(lost, 0);
    });
    h.screen.Click(kButtonRow + 1, kButtonColumn + 4).Keys({Key::Enter}).Then([&] {
        EXPECT_EQ(h.clicks, 0);
        EXPECT_EQ(h.form.Focus()->Name, "txtA");
    });
    h.screen.Keys({Key::End}).Type("good").Click(kButtonRow + 1, kButtonColumn + 4);
    h.Execute();
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(h.form.Focus()->Name, "btnGo");
    const std::vector<std::pair<std::string, bool>> expected = {
        {"txtB", false}, {"btnGo", true}, {"btnGo", true}};
    EXPECT_EQ(asked, expected);
}

TEST(Form, APressOfAButtonThatSkipsCheckingLeavesTheFocusUnasked) {
    // txtA refuses every move. btnGo skips checking: a click on it takes the
    // focus from txtA without asking and clicks; a Tab from txtA, which
    // presses nothing, is still asked and refused.
    Harness h;
    h["btnGo"].SkipsChecking = true;
    int asked = 0;
    h["txtA"].Validate = [&](const FocusMove&) {
        ++asked;
        return false;
    };
    h.screen.Click(kButtonRow + 1, kButtonColumn + 4).Then([&] {
        EXPECT_EQ(h.clicks, 1);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(h.form.Focus()->Name, "btnGo");
    });
    h.screen.Click(kTxtARow, kTxtAColumn).Keys({Key::Tab});
    h.Execute();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(h.form.Focus()->Name, "txtA");
}

TEST(Form, AProgramsOwnFocusMoveAsksNothing) {
    // SetFocus asks the control being left; SetFocus without the check does
    // not, and the move happens even past a refusal.
    Harness h;
    int asked = 0;
    h["txtA"].Validate = [&](const FocusMove&) {
        ++asked;
        return false;
    };
    bool checked = true;
    bool unchecked = false;
    h.screen.Then([&] {
        checked = h.app.SetFocus(h["txtB"]);
        unchecked = h.app.SetFocus(h["txtB"], false);
    });
    h.Execute();
    EXPECT_FALSE(checked);
    EXPECT_TRUE(unchecked);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(h.form.Focus()->Name, "txtB");
}

TEST(Form, ATextBoxTakesNoMoreThanItsMaxLength) {
    // MaxLength 4: a fifth character is refused, a selection can still be
    // typed over; without a MaxLength the box takes any number.
    const TestCase<std::pair<int, std::string>, std::string> cases[] = {
        {{4, "abcdef"}, "abcd"},
        {{0, "abcdefghij"}, "abcdefghij"},
        {{6, "123456789"}, "123456"},
    };
    for (const auto& c : cases) {
        Harness h;
        h["txtA"].MaxLength = c.input.first;
        h.screen.Type(c.input.second);
        h.Execute();
        EXPECT_EQ(h["txtA"].Text, c.expected) << c.input.second;
    }
    Harness h;
    h["txtA"].MaxLength = 3;  // "abc" is full, and selected at start
    h.screen.Type("xyzw");
    h.Execute();
    EXPECT_EQ(h["txtA"].Text, "xyz");
}

TEST(Form, TextBeyondAsciiIsEditedAWholeCharacterAtATime) {
    // A game directory named in another language: each key moves over, removes
    // or adds one whole character, a MaxLength counts characters, and the box
    // shows one character a cell with the caret after the last one.
    struct In {
        std::string text;
        int maxLength;
        std::vector<int> keys;
        std::string typed;
    };
    const TestCase<In, std::string> cases[] = {
        {{"été", 0, {Key::End, Key::Backspace}, ""}, "ét"},
        {{"été", 0, {Key::Home, Key::Delete}, ""}, "té"},
        {{"été", 0, {Key::End, Key::Left, Key::Backspace}, ""}, "éé"},
        {{"été", 0, {Key::Home, Key::Right}, "ü"}, "éüté"},
        {{"été", 4, {Key::End}, "ñx"}, "étéñ"},
        {{"été", 0, {}, "日"}, "日"},  // the selection typed over
        {{"\xe9t\xe9", 0, {Key::End, Key::Backspace, Key::Left, Key::Delete}, ""}, "\xe9"},  // not UTF-8
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        Harness h;
        h["txtA"].Text = c.input.text;
        h["txtA"].MaxLength = c.input.maxLength;
        for (int key : c.input.keys) h.screen.Keys({key});
        h.screen.Type(c.input.typed);
        h.Execute();
        EXPECT_EQ(h["txtA"].Text, c.expected);
    }
    Harness h;
    h["txtA"].Text = "jeu été";
    h.screen.Keys({Key::End, Key::Left}).Then([&] {
        EXPECT_EQ(h.screen.TextAt(kTxtARow, kTxtAColumn, 6), "u été ");
        EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn + 4);
    });
    h.screen.Keys({Key::Home});
    h.Execute();
    EXPECT_EQ(h.screen.TextAt(kTxtARow, kTxtAColumn, 6), "jeu ét");
    EXPECT_EQ(h.screen.CursorColumn(), kTxtAColumn);
}

TEST(Form, ButtonsAndCheckBoxesAnswerKeysAndClicks) {
    // Enter and Space click the focused button; Space toggles the focused check
    // box (Click sees the new value), Enter does not; clicks work on both.
    Harness h;
    std::vector<int> values;
    h["chkC"].Click = [&] { values.push_back(h["chkC"].Value); };
    h.screen.Keys({Key::Tab, Key::Tab, Key::Space, Key::Enter, Key::Space});
    h.screen.Then([&] { EXPECT_EQ(h.screen.TextAt(kChkRow, kChkColumn, 4), "[X] "); });
    h.screen.Keys({Key::Tab, Key::Enter, Key::Space});
    h.screen.Click(kChkRow, kChkColumn + 6).Then([&] { EXPECT_EQ(h.form.Focus()->Name, "chkC"); });
    h.screen.Click(kButtonRow, kButtonColumn);
    h.Execute();
    EXPECT_EQ(values, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(h.clicks, 3);
}

TEST(Form, ClickingATextBoxFocusesItThenPlacesTheCaret) {
    // A first click on txtB gives it the focus with all selected; a second
    // click puts the caret under the mouse.
    Harness h;
    h.screen.Click(kTxtBRow, kTxtAColumn + 2).Then([&] {
        EXPECT_EQ(h.form.Focus()->Name, "txtB");
        EXPECT_EQ(h["txtB"].SelLength, 5);
    });
    h.screen.Click(kTxtBRow, kTxtAColumn + 2).Type("X");
    h.Execute();
    EXPECT_EQ(h["txtB"].Text, "heXllo");
}

TEST(Form, AFormWhoseTablesNameAControlItDoesNotHoldIsRefusedWhenItIsBuilt) {
    // Each table is the test form's with one fault; the build stops and names it.
    constexpr ControlKind Frame = ControlKind::Frame, Label = ControlKind::Label, Text = ControlKind::TextBox;
    struct In {
        std::vector<ControlSpec> controls;
        std::vector<const char*> tabOrder;
    };
    const ControlSpec frame{"Frame1", Frame, nullptr, 0, 0, 5, 30, "Group"};
    const ControlSpec label{"lblA", Label, "Frame1", 0, 1, 1, 10, "A"};
    const ControlSpec box{"txtA", Text, nullptr, 5, 1, 1, 6, "abc"};
    const TestCase<In, std::string> cases[] = {
        {{{frame, {"lblA", Label, "Frame9", 0, 1, 1, 10, "A"}, box}, {"txtA"}},
         "form frmTest: the container of lblA: no frame Frame9 listed above it"},
        {{{label, frame, box}, {"txtA"}},
         "form frmTest: the container of lblA: no frame Frame1 listed above it"},
        {{{box, {"lblA", Label, "txtA", 0, 1, 1, 10, "A"}}, {"txtA"}},
         "form frmTest: the container of lblA: no frame txtA listed above it"},
        {{{frame, label, box, {"txtA", Text, nullptr, 6, 1, 1, 6, ""}}, {"txtA"}},
         "form frmTest: two controls are named txtA"},
        {{{frame, label, box}, {"txtA", "txtZ"}}, "form frmTest: the tab order: no control txtZ on the form"},
        {{{frame, label, box}, {"lblA", "txtA"}},
         "form frmTest: the tab order: lblA is a label, which takes no focus"},
        {{{frame, label, box}, {"txtA", "txtA"}}, "form frmTest: the tab order: txtA comes twice"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        try {
            Form form(kTestForm, c.input.controls, c.input.tabOrder);
            ADD_FAILURE() << "built";
        } catch (const FormTableError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
    Form good(kTestForm, std::vector<ControlSpec>{frame, label, box}, std::vector<const char*>{"txtA"});
    EXPECT_EQ(good["lblA"].Container, &good["Frame1"]);
}

TEST(Form, AControlResolvedByItsBuilderIsTheOneOfThatNameAndKind) {
    Harness h;
    EXPECT_EQ(&h.form.Resolve("txtA", ControlKind::TextBox, "the handlers"), &h["txtA"]);
    const TestCase<std::pair<const char*, ControlKind>, std::string> cases[] = {
        {{"txtZ", ControlKind::TextBox}, "form frmTest: the handlers: no text box txtZ on the form"},
        {{"lblLeft", ControlKind::TextBox}, "form frmTest: the handlers: lblLeft is a label, not a text box"},
        {{"txtA", ControlKind::Button}, "form frmTest: the handlers: txtA is a text box, not a button"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        try {
            h.form.Resolve(c.input.first, c.input.second, "the handlers");
            ADD_FAILURE() << "resolved";
        } catch (const FormTableError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}
