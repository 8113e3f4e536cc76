// Number texts, numeric values of typed texts and the 16-bit conversions.
#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/Distance.h"
#include "core/Fields.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "support/GameDir.h"

// Pins down how numbers become text and text becomes numbers, how values are rounded and clamped
// into 16 bits, and how packed fields, the game path and distances behave. Each test feeds fixed
// inputs to the helpers and compares exact results, mostly from a table. NumberText keeps a
// leading blank where a minus sign would stand, and NumberTextBare leaves that blank out.
TEST(NumberText, WholeNumbersCarryOneBlankOrTheirSign) {
    const TestCase<int, std::string> cases[] = {
        {0, " 0"}, {7, " 7"}, {-3, "-3"}, {32767, " 32767"}, {-32768, "-32768"}};
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.input), c.expected) << c.input;
    EXPECT_EQ(NumberTextBare(12), "12");
    EXPECT_EQ(NumberTextBare(-12), "-12");
}

TEST(NumberText, SinglesHaveSevenDigitsNoTrailingZerosNoLeadingZero) {
    // The seven digits are significant ones, so zeros right after the point do not count: 1 of
    // 1500 gives .06666667, and 100 of 300 gives 33.33333.
    const TestCase<float, std::string> cases[] = {
        {0.5f, " .5"},
        {PercentOf(100, 300), " 33.33333"},
        {57.3f, " 57.3"},
        {ToSingle(84 * 0.1), " 8.4"},
        {ToSingle(1 * 0.1), " .1"},
        {100.0f, " 100"},
        {0.0f, " 0"},
        {-0.5f, "-.5"},
        {PercentOf(150, 500), " 30"},
        {ToSingle(1000 * 0.1), " 100"},
        {1.0f, " 1"},
        {PercentOf(1, 1500), " .06666667"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.input), c.expected) << c.input;
    EXPECT_EQ(NumberTextBare(0.5f), ".5");
}

TEST(Numeric, ValueOfATextReadsTheLeadingNumber) {
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, so "1 2" gives 1. An exponent mark without digits is ignored: "1e" gives 1. Text
    // with no number gives 0.
    const TestCase<std::string, double> cases[] = {
        {"123", 123}, {"  42abc", 42}, {"-7", -7},    {"+3", 3}, {".25", 0.25}, {"0.2", 0.2},
        {"abc", 0},   {"", 0},         {"1e3", 1000}, {"1e", 1}, {"2.5x", 2.5}, {"-", 0},
        {"1 2", 1},   {"10.4", 10.4},  {"1E-1", 0.1}, {".", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.input), c.expected) << '"' << c.input << '"';
}

TEST(Numeric, RoundingGoesHalfToEvenAndClampsTo16Bits) {
    const TestCase<double, int> cases[] = {{2.5, 2},  {3.5, 4},  {-2.5, -2},     {0.6, 1},
                                           {5.39, 5}, {5.83, 6}, {40000, 32767}, {-40000, -32768}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt16(c.input), c.expected) << c.input;
    // The limit applies to the rounded value: 32767.4 rounds to 32767 and fits, 32767.6 would
    // become 32768.
    EXPECT_TRUE(FitsInt16(32767.4));
    EXPECT_FALSE(FitsInt16(32767.6));
    EXPECT_FALSE(FitsInt16(40000));
}

TEST(Fields, SignedWordsUnpackWithoutOverflow) {
    // The low byte comes first: {0x00, 0x80} is 0x8000, which reads as -32768 when signed.
    const TestCase<std::pair<uint8_t, uint8_t>, int> cases[] = {
        {{0xFF, 0x7F}, 32767}, {{0x00, 0x80}, -32768}, {{0xFF, 0xFF}, -1}, {{0x01, 0x00}, 1}};
    for (const auto& c : cases) {
        Le16 w{{c.input.first, c.input.second}};
        EXPECT_EQ(w.Get(), c.expected);
    }
    Le16 w{};
    // Wrapping would leave 70000 - 65536 = 4464.
    w = 70000;  // clamped, never wrapped
    EXPECT_EQ(w.Get(), 32767);
    FixedText<20> name{};
    name = "Alien Marauder";
    // The 14 characters are padded with blanks to the full width of 20; Trimmed drops the padding.
    EXPECT_EQ(name.Str(), "Alien Marauder      ");
    EXPECT_EQ(name.Trimmed(), "Alien Marauder");
}

TEST(CommandLine, GamePathIsTheWholeArgumentUpperCasedWithOneBackslash) {
    // The argument as the shell hands it over: blanks and tabs are part of
    // the name, only a to z change case, the backslash is always appended.
    const TestCase<std::string, std::string> cases[] = {
        {"", ""},
        {"c:\\games\\g1", "C:\\GAMES\\G1\\"},
        {"C:\\G1\\", "C:\\G1\\\\"},
        {"my game", "MY GAME\\"},
        {"  g1 g2\tg3", "  G1 G2\tG3\\"},
        {"game-1_\xe9", "GAME-1_\xe9\\"},
    };
    // The empty argument is the exception that gets no backslash and stays empty.
    for (const auto& c : cases) EXPECT_EQ(GamePathFromArgument(c.input), c.expected) << c.input;
}

TEST(Distance, IsSinglePrecision) {
    EXPECT_FLOAT_EQ(Distance(3, 4), 5.0f);
    // The root of 29 is about 5.39 and rounds down to 5; the root of 34 is about 5.83 and rounds
    // up to 6.
    EXPECT_EQ(RoundToInt16(Distance(5, 2)), 5);
    EXPECT_EQ(RoundToInt16(Distance(5, 3)), 6);
}
