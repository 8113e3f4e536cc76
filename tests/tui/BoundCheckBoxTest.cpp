// A check box bound to a 16-bit field of the program's, on a MemoryScreen
// with scripted clicks.
#include <gtest/gtest.h>

#include <string>

#include "TestForm.h"
#include "support/TestCase.h"

TEST(BoundCheckBox, ABoundBoxShowsTheFieldAndAClickSetsItToZeroOrOne) {
    // Bound, the field takes what the box held (chkC starts checked); the
    // program then sets the field, the box shows it (any value but 0
    // checked), and each click sets the field to the other of 0 and 1.
    struct In {
        int setTo;   // the field's value after the bind
        int clicks;  // on the box
    };
    struct Out {
        int field;
        std::string shown;
    };
    const TestCase<In, Out> cases[] = {
        {{1, 0}, {1, "[X] "}}, {{0, 0}, {0, "[ ] "}}, {{0, 1}, {1, "[X] "}},  {{1, 1}, {0, "[ ] "}},
        {{2, 0}, {2, "[X] "}}, {{2, 1}, {0, "[ ] "}}, {{-1, 2}, {1, "[X] "}}, {{0, 2}, {0, "[ ] "}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        Harness h;
        Le16 field{};
        field = 7;
        h["chkC"].Value.Bind(field);
        EXPECT_EQ(field, 1);
        field = c.input.setTo;
        for (int i = 0; i < c.input.clicks; ++i) h.screen.Click(kChkRow, kChkColumn);
        h.screen.Then([&] {
            EXPECT_EQ(field, c.expected.field);
            EXPECT_EQ(h["chkC"].Value, c.expected.field != 0 ? 1 : 0);
            EXPECT_EQ(h.screen.TextAt(kChkRow, kChkColumn, 4), c.expected.shown);
        });
        h.Execute();
    }
}

TEST(BoundCheckBox, AValueSetThroughTheBoxIsZeroOrOneAndACopyKeepsItsOwn) {
    Le16 field{};
    field = 0;
    ValueOfBox bound;
    bound.Bind(field);
    for (const int set : {5, 0, -3, 1}) {
        bound = set;
        EXPECT_EQ(field, set != 0 ? 1 : 0) << set;
    }
    ValueOfBox copy = bound;
    copy = 0;
    EXPECT_EQ(field, 1);
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(bound, 1);
}
