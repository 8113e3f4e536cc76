// The forms toolkit on a MemoryScreen: a small form of every kind of control
// is run with scripted keys and clicks, and the cell grid, the focus, the
// properties and the handlers' calls are read back.
#include <gtest/gtest.h>

#include "support/GameDir.h"
#include "support/TestCase.h"
#include "tui/Application.h"
#include "tui/Form.h"
#include "tui/MemoryScreen.h"
#include "tui/MessageBox.h"

namespace {

constexpr FormSpec kTestForm{"frmTest", "Test Form", 2, 4, 12, 40};

constexpr ControlSpec kTestControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, 0, 0, 5, 30, "Group"},
    {"lblLeft", ControlKind::Label, "Frame1", 0, 1, 1, 10, "Left"},
    {"lblRight", ControlKind::Label, "Frame1", 1, 1, 1, 10, "Right", Align::Right},
    {"lblCentre", ControlKind::Label, "Frame1", 2, 1, 1, 10, "Mid", Align::Centre},
    {"lblHidden", ControlKind::Label, nullptr, 5, 20, 1, 6, "Hidden", Align::Left, false},
    {"txtA", ControlKind::TextBox, nullptr, 5, 1, 1, 6, "abc"},
    {"txtB", ControlKind::TextBox, nullptr, 6, 1, 1, 6, "hello"},
    {"chkC", ControlKind::CheckBox, nullptr, 7, 1, 1, 20, "Check me", Align::Left, true, 1},
    {"btnGo", ControlKind::Button, nullptr, 7, 24, 3, 10, "Go"},
};

constexpr const char* kTestTabOrder[] = {"txtA", "txtB", "chkC", "btnGo"};

// Screen cells of the test form's controls (form inside starts at row 3, column 5).
constexpr int kTxtARow = 8, kTxtAColumn = 6;
constexpr int kTxtBRow = 9;
constexpr int kChkRow = 10, kChkColumn = 6;
constexpr int kButtonRow = 10, kButtonColumn = 29;

// n cells of the horizontal border line.
std::string Line(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "─";
    return out;
}

struct Harness {
    MemoryScreen screen;
    Application app{screen};
    Form form{kTestForm, kTestControls, kTestTabOrder};
    int clicks = 0;
    std::vector<int> keys;

    explicit Harness(int width = 80, int height = 25) : screen(width, height) {
        form["btnGo"].Click = [this] { ++clicks; };
        form["txtA"].KeyPress = [this](int key) { keys.push_back(key); };
    }
    Control& operator[](const char* name) { return form[name]; }
    int Execute() { return app.Execute(form); }
};

}  // namespace

TEST(Toolkit, DrawsEveryControlAtItsCells) {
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

TEST(Toolkit, FocusStartsSelectedAndTypingReplaces) {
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

TEST(Toolkit, KeyPressSeesAsciiKeysBeforeEditing) {
    // KeyPress gets every ASCII key with its code; Enter and Esc change no text.
    Harness h;
    h.screen.Type("a").Keys({Key::Enter, Key::Escape, Key::Backspace, Key::Left});
    h.Execute();
    EXPECT_EQ(h.keys, (std::vector<int>{'a', 13, 27, 8}));
    EXPECT_EQ(h["txtA"].Text, "");
}

TEST(Toolkit, ALongTextScrollsToKeepTheCaretInView) {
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

TEST(Toolkit, TabAndShiftTabFollowTheTabOrder) {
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

TEST(Toolkit, AValidateThatRefusesKeepsTheFocusAndCancelsTheClick) {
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

TEST(Toolkit, APressOfAButtonThatSkipsCheckingLeavesTheFocusUnasked) {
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

TEST(Toolkit, AProgramsOwnFocusMoveAsksNothing) {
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

TEST(Toolkit, ATextBoxTakesNoMoreThanItsMaxLength) {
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

TEST(Toolkit, TextBeyondAsciiIsEditedAWholeCharacterAtATime) {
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

TEST(Toolkit, MessageBoxLinesWrapBetweenCharacters) {
    const TestCase<std::pair<std::string, int>, std::vector<std::string>> cases[] = {
        {{"ééé ééé", 3}, {"ééé", "ééé"}},
        {{"éééééé", 4}, {"éééé", "éé"}},
        {{"JEU éTé\\ est là", 9}, {"JEU éTé\\", "est là"}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EXPECT_EQ(WrapText(c.input.first, c.input.second), c.expected);
    }
}

TEST(Toolkit, ButtonsAndCheckBoxesAnswerKeysAndClicks) {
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

TEST(Toolkit, ClickingATextBoxFocusesItThenPlacesTheCaret) {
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

TEST(Toolkit, AnOkMessageBoxClosesOnEnterSpaceOrEscape) {
    // Each of the three keys closes the box with OK; other keys leave it open.
    for (int key : {Key::Enter, Key::Space, Key::Escape}) {
        Harness h;
        MessageResult result = MessageResult::None;
        h["btnGo"].Click = [&] {
            result = h.app.MessageBox("Line one\r\nLine two", "Title", MessageButtons::Ok);
        };
        h.screen.Click(kButtonRow, kButtonColumn).Type("xq").Then([&] {
            EXPECT_EQ(result, MessageResult::None) << key;
            EXPECT_TRUE(h.screen.Shows("Line one")) << key;
        });
        h.screen.Keys({key});
        h.Execute();
        EXPECT_EQ(result, MessageResult::Ok) << key;
        EXPECT_FALSE(h.screen.Shows("Line one")) << key;
        EXPECT_EQ(h.form.Focus()->Name, "btnGo") << key;
    }
}

TEST(Toolkit, AMessageBoxShowsItsTitleAndLines) {
    // Title in the top edge; CR LF starts a new line; a line longer than the
    // box wraps at a blank; the button sits below the text.
    Harness h;
    h["btnGo"].Click = [&] {
        h.app.MessageBox("First line\r\n\r\n" + std::string(60, 'a') + " " + std::string(20, 'b'),
                         "The Title", MessageButtons::Ok);
    };
    h.screen.Click(kButtonRow, kButtonColumn).Then([&] {
        const int titleRow = h.screen.Find("─ The Title ─").first;
        ASSERT_GE(titleRow, 0);
        EXPECT_NE(h.screen.Row(titleRow + 2).find("First line"), std::string::npos);
        EXPECT_EQ(h.screen.Row(titleRow + 3).find_first_not_of(" │"), std::string::npos);
        EXPECT_NE(h.screen.Row(titleRow + 4).find(std::string(60, 'a') + " "), std::string::npos);
        EXPECT_NE(h.screen.Row(titleRow + 5).find(std::string(20, 'b')), std::string::npos);
        EXPECT_NE(h.screen.Row(titleRow + 7).find("[ OK ]"), std::string::npos);
    });
    h.Execute();
}

TEST(Toolkit, AYesNoBoxAnswersToItsKeys) {
    // Keys typed into a Yes/No box and the answer they give.
    const TestCase<std::vector<int>, MessageResult> cases[] = {
        {{'y'}, MessageResult::Yes},
        {{'Y'}, MessageResult::Yes},
        {{'n'}, MessageResult::No},
        {{'N'}, MessageResult::No},
        {{Key::Enter}, MessageResult::No},  // No has the focus first
        {{Key::Escape}, MessageResult::No},
        {{Key::Tab, Key::Enter}, MessageResult::Yes},
        {{Key::Left, Key::Enter}, MessageResult::Yes},
        {{Key::Left, Key::Right, Key::Enter}, MessageResult::No},
        {{'x', Key::Tab, Key::Tab, Key::Space}, MessageResult::No},
        {{'x', Key::BackTab, Key::Space}, MessageResult::Yes},
    };
    for (const auto& c : cases) {
        Harness h;
        MessageResult result = MessageResult::None;
        h["btnGo"].Click = [&] { result = h.app.MessageBox("Sure?", "Question", MessageButtons::YesNo); };
        h.screen.Click(kButtonRow, kButtonColumn);
        for (int key : c.input) h.screen.Keys({key});
        h.Execute();
        std::string keys;
        for (int key : c.input) keys += std::to_string(key) + " ";
        EXPECT_EQ(result, c.expected) << "keys " << keys;
    }
}

TEST(Toolkit, ClickingAMessageBoxButtonAnswers) {
    // A click on "[ No ]" answers No.
    Harness h;
    MessageResult result = MessageResult::None;
    h["btnGo"].Click = [&] { result = h.app.MessageBox("Sure?", "Question", MessageButtons::YesNo); };
    h.screen.Click(kButtonRow, kButtonColumn).Then([&] {
        const auto [row, column] = h.screen.Find("[ No ]");
        ASSERT_GE(row, 0);
        h.screen.Click(row, column + 2);
    });
    h.Execute();
    EXPECT_EQ(result, MessageResult::No);
}

TEST(Toolkit, AModalFormTakesTheInputUntilHidden) {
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

TEST(Toolkit, CtrlWPressesTheCloseButtonOrUnloads) {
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

TEST(Toolkit, CtrlCEndsTheProgramFromAnyDepth) {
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

TEST(Toolkit, ASmallScreenShowsANoticeUntilResized) {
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

TEST(Toolkit, TheSmallScreenNoticeWrapsOnANarrowScreen) {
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

TEST(Toolkit, CtrlCQuitsWhileTheScreenIsTooSmall) {
    // As the notice says: on a 60 x 20 screen Ctrl+C ends the program with
    // the interrupt status, the form never loaded.
    Harness h(60, 20);
    int loads = 0;
    h.form.Load = [&] { ++loads; };
    h.screen.Keys({Key::CtrlC});
    EXPECT_EQ(h.Execute(), Application::kInterruptStatus);
    EXPECT_EQ(loads, 0);
}

TEST(Toolkit, PaintRunsWhenTheFormIsShownAndUncovered) {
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

TEST(Toolkit, AResizeLetsFormsPlaceThemselvesAndRedrawsEverything) {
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

TEST(Toolkit, AFooterShowsBelowTheForm) {
    // The footer stands in the row below the form's bottom border, from its left column.
    Harness h;
    h.form.Footer = "Tab next  F1 help";
    h.Execute();
    EXPECT_EQ(h.screen.TextAt(14, 4, 17), "Tab next  F1 help");
}

TEST(Toolkit, F1AnywhereAndAQuestionMarkOutsideATextBoxAskForHelp) {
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

TEST(Toolkit, AFormWhoseTablesNameAControlItDoesNotHoldIsRefusedWhenItIsBuilt) {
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

TEST(Toolkit, AControlResolvedByItsBuilderIsTheOneOfThatNameAndKind) {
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
