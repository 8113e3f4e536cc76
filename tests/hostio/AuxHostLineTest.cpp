// The host's AUXHOST2.INI lines as the add-on splits them: the argument a
// line gives farspan, and the paths a line can carry.
#include <gtest/gtest.h>

#include "hostio/AuxHostLine.h"
#include "support/TestCase.h"

TEST(AuxHostLine, TheArgumentIsTheSecondWord) {
    const TestCase<std::string, std::string> cases[] = {
        {"FARSPAN.EXE GAME1", "GAME1"},
        {"  farspan\tC:\\VGAP\\G1  ", "C:\\VGAP\\G1"},
        {"FARSPAN.EXE", ""},
        {"FARSPAN.EXE ", ""},
        {"FARSPAN.EXE my game", "my"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EXPECT_EQ(HostLineArgument(c.input), c.expected);
    }
}

TEST(AuxHostLine, OnlyAPathWithoutBlanksCanBeCarriedOnTheHostLine) {
    // The host splits its AUXHOST2.INI lines at blanks.
    const TestCase<std::string, bool> cases[] = {
        {"C:\\VGAP\\GAME1", true}, {"", true}, {"my game", false}, {"a\tb", false}, {"/srv/g-1", true}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EXPECT_EQ(CanBeCarriedOnTheHostLine(c.input), c.expected);
    }
}
