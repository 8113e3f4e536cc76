// The forms toolkit's End, a flag every event loop checks, and text boxes
// bound to a string of the program's, on a MemoryScreen with scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestCase.h"
#include "tui/Application.h"
#include "tui/Form.h"
#include "tui/MemoryScreen.h"

namespace {

constexpr FormSpec kForm{"frmEnd", "End Form", 2, 4, 8, 40};

constexpr ControlSpec kControls[] = {
    {"txtA", ControlKind::TextBox, nullptr, 0, 1, 1, 10, "abc"},
    {"btnGo", ControlKind::Button, nullptr, 2, 1, 3, 10, "Go"},
};

constexpr const char* kTabOrder[] = {"txtA", "btnGo"};

// The cell of txtA's first character (the form's inside starts at row 3, column 5).
constexpr int kTextRow = 3, kTextColumn = 6;

}  // namespace

TEST(EndAndBoundText, AnEndStopsEveryLoopOnceItsHandlerReturnsAndTheFirstStatusStands) {
    // Go's handler ends with 3, from the form or from a modal form shown over
    // it; the handler runs to its end, a box it shows after End answers None
    // at once, a later End keeps 3, and no loop waits for another key (the
    // script's end would be a hangup, 129).
    struct In {
        bool fromModal;
        int secondEnd;  // 0: none
    };
    struct Out {
        int status;
        std::vector<std::string> steps;
    };
    const TestCase<In, Out> cases[] = {
        {{false, 0}, {3, {"ended", "box None", "handler done"}}},
        {{false, 5}, {3, {"ended", "box None", "handler done"}}},
        {{true, 0}, {3, {"ended", "box None", "handler done", "modal returned"}}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        MemoryScreen screen(80, 25);
        Application app{screen};
        Form form{kForm, kControls, kTabOrder};
        Form modal{kForm, kControls, kTabOrder};
        std::vector<std::string> steps;
        const auto end = [&] {
            app.End(3);
            steps.push_back("ended");
            if (c.input.secondEnd != 0) app.End(c.input.secondEnd);
            const MessageResult answer = app.MessageBox("After the end", "Box", MessageButtons::YesNo);
            steps.push_back(answer == MessageResult::None ? "box None" : "box answered");
            steps.push_back("handler done");
        };
        modal["btnGo"].Click = end;
        form["btnGo"].Click = [&] {
            if (!c.input.fromModal) return end();
            app.ShowModal(modal);
            steps.push_back("modal returned");
        };
        screen.Keys({Key::Tab, Key::Enter});
        if (c.input.fromModal) screen.Keys({Key::Tab, Key::Enter});
        EXPECT_EQ(app.Execute(form), c.expected.status);
        EXPECT_EQ(steps, c.expected.steps);
    }
}

TEST(EndAndBoundText, ABoundBoxShowsAndEditsTheProgramsString) {
    // Bound, the string takes what the box held; keys typed edit the string,
    // and a string the program sets is what the box shows.
    struct In {
        std::string typed;         // after a click into the box's third cell
        std::string setAfterward;  // "": none
    };
    struct Out {
        std::string bound;
        std::string shown;
    };
    const TestCase<In, Out> cases[] = {
        {{"", ""}, {"abc", "abc       "}},
        {{"xy", ""}, {"abxyc", "abxyc     "}},
        {{"xy", "zz9"}, {"zz9", "zz9       "}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        MemoryScreen screen(80, 25);
        Application app{screen};
        Form form{kForm, kControls, kTabOrder};
        std::string bound = "lost";
        form["txtA"].Text.Bind(bound);
        EXPECT_EQ(bound, "abc");
        screen.Click(kTextRow, kTextColumn).Click(kTextRow, kTextColumn + 2).Type(c.input.typed);
        if (!c.input.setAfterward.empty()) screen.Then([&] { bound = c.input.setAfterward; });
        // End moves the caret only, and the screen is drawn anew before the next check.
        screen.Keys({Key::End}).Then([&] {
            EXPECT_EQ(bound, c.expected.bound);
            EXPECT_EQ(form["txtA"].Text, c.expected.bound);
            EXPECT_EQ(screen.TextAt(kTextRow, kTextColumn, 10), c.expected.shown);
        });
        app.Execute(form);
    }
}
