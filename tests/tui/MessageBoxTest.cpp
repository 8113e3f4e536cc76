// The toolkit's message boxes over the test form: their lines wrapped, their
// title, and the keys and clicks that answer them.
#include <gtest/gtest.h>

#include "TestForm.h"
#include "support/TestCase.h"

TEST(MessageBox, MessageBoxLinesWrapBetweenCharacters) {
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

TEST(MessageBox, AnOkMessageBoxClosesOnEnterSpaceOrEscape) {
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

TEST(MessageBox, AMessageBoxShowsItsTitleAndLines) {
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

TEST(MessageBox, AYesNoBoxAnswersToItsKeys) {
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

TEST(MessageBox, ClickingAMessageBoxButtonAnswers) {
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
